#pragma once

// The page's side of the window: what ui/web/dom.js does to the document.
// Controls and events are passed as their numbers (ControlId, ControlEvent);
// texts as UTF-16 code units with their length, so that any unit passes.

#include <cstddef>

extern "C" {
// Takes over the control the page holds by the name of (its element's id).
void quorvane_dom_adopt(int control, const char* name, int kind);
// Answers 1 when the focus is in the window already.
int quorvane_dom_show(const char16_t* title);
std::size_t quorvane_dom_text_length(int control);
void quorvane_dom_text_read(int control, char16_t* to);
void quorvane_dom_set_text(int control, const char16_t* text, std::size_t length);
void quorvane_dom_set_enabled(int control, int enabled);
void quorvane_dom_focus(int control);
void quorvane_dom_select(int control, std::size_t start, std::size_t length);
// Waits for the browser's answer: 1 when the text is on the clipboard.
int quorvane_dom_clipboard_write(const char16_t* text, std::size_t length);
void quorvane_dom_beep();
// Waits for the user's answer, the number of the button pressed.
int quorvane_dom_message_box(const char16_t* prompt, std::size_t promptLength, int style,
                             const char16_t* title, std::size_t titleLength);
void quorvane_dom_end();
}
