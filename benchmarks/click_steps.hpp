#pragma once

#include <string>

#include "core/convert.hpp"
#include "ui/form.hpp"

namespace quorvane::bench {

// The calls cmdConvert_Click makes, one by one in its order, with lap()
// after each, to time a click's steps apart: read the input, Convert,
// disable the input, disable Convert, set the result, focus Copy.
// setResult(converted, lap) sets the result; a shell that holds the result's
// Change event back raises it there, after a lap of its own.
template <typename SetResult, typename Lap>
void ClickSteps(Form& form, SetResult setResult, Lap lap) {
    const std::u16string typed = form.Text(ControlId::txtType);
    lap();
    const std::u16string converted = Convert(typed);
    lap();
    form.SetEnabled(ControlId::txtType, false);
    lap();
    form.SetEnabled(ControlId::cmdConvert, false);
    lap();
    setResult(converted, lap);
    lap();
    form.SetFocus(ControlId::cmdCopy);
    lap();
}

}  // namespace quorvane::bench
