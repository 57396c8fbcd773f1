#pragma once

#include <QWidget>

#include <array>

#include "ui/controls.hpp"
#include "ui/form.hpp"

class QLineEdit;

namespace quorvane::qt {

// The main window: built from the control table, it turns each control
// notification into a call of the shared handlers.
class FrmVorbix final : public QWidget, public Form {
    Q_OBJECT

public:
    FrmVorbix();

    // Shows the window centred on the screen, and active.
    void ShowCentred();

    QWidget* Control(ControlId control) const { return controls_[IndexOf(control)]; }

    std::u16string Text(ControlId control) const override;
    void SetText(ControlId control, std::u16string_view text) override;
    void SetEnabled(ControlId control, bool enabled) override;
    void SetFocus(ControlId control) override;
    void Select(ControlId control, std::size_t start, std::size_t length) override;
    bool ClipboardOpen() override;
    void ClipboardClear() override;
    bool ClipboardSetText(std::u16string_view text) override;
    void ClipboardClose() override;
    void WarningBeep() override;
    int MsgBox(std::u16string_view prompt, int buttons, std::u16string_view title) override;
    void End() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QWidget* Create(const ControlRow& row);
    void LinkLabels();
    bool Empty(ControlId field) const;
    static bool HoldsALongHistory(const QLineEdit& field);
    void Renew(ControlId control);

    std::array<QWidget*, kControls.size()> controls_{};
    bool frameCentred_ = false;
};

}  // namespace quorvane::qt
