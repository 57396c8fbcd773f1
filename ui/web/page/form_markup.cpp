// form_markup: writes the window, as the page holds it before its module
// starts, from the control table: its HTML, and the style rules that place
// each control.
//
// Usage: form_markup FORM.html PLACES.css
//
// The page then paints the window at once, from its HTML and style sheet;
// the module takes these elements over when it arrives (ui/web/dom.js).
// Places go in the style sheet, not in style attributes, which the page's
// Content-Security-Policy does not allow.

#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "ui/controls.hpp"

namespace {

using quorvane::ControlKind;
using quorvane::ControlRow;

constexpr int kTwipsPerPixel = quorvane::kTwipsPerInch / 96;  // 96 CSS pixels to the inch

// UTF-16 to UTF-8, escaped for HTML text and attribute values.
std::string Html(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            out += "&quot;";
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A button's caption, its access key (after "&") underlined; the key, in
// capitals, goes to accessKey, or stays empty where the caption has none.
std::string ButtonCaption(std::u16string_view caption, std::string& accessKey) {
    const std::size_t at = caption.find(u'&');
    if (at == std::u16string_view::npos || at + 1 >= caption.size()) return Html(caption);
    const char16_t key = caption[at + 1];
    accessKey = Html(caption.substr(at + 1, 1));
    if (key >= u'a' && key <= u'z') accessKey = static_cast<char>(key - u'a' + 'A');
    return Html(caption.substr(0, at)) + "<u>" + Html(caption.substr(at + 1, 1)) + "</u>" +
           Html(caption.substr(at + 2));
}

// One element per control, in the table's order, which is the tab order; the
// first field has the focus from the page itself (autofocus), as the window
// gives it the focus at start.
// Buttons start disabled: the loader enables them as it starts to keep their
// presses for the module, so that none made before is lost.
std::string FormHtml() {
    using quorvane::kControls;
    using quorvane::kForm;
    std::string html = std::string("<div id=\"") + kForm.name +
                       "\" role=\"application\" aria-label=\"" + Html(kForm.title) + "\">\n";
    bool focused = false;
    for (const ControlRow& row : kControls) {
        const std::string id = row.name;
        switch (row.kind) {
        case ControlKind::Label:
            html += "<label id=\"" + id + "\" for=\"" + quorvane::Row(row.labelFor).name + "\">" +
                    Html(row.caption) + "</label>\n";
            break;
        case ControlKind::Button: {
            std::string key;
            const std::string caption = ButtonCaption(row.caption, key);
            html += "<button id=\"" + id + "\" type=\"button\"";
            if (!key.empty()) html += " data-access-key=\"" + key + "\" aria-keyshortcuts=\"Alt+" + key + "\"";
            html += " disabled>" + caption + "</button>\n";
            break;
        }
        case ControlKind::TextField:
        case ControlKind::ReadOnlyTextField:
            html += "<input id=\"" + id + "\" type=\"text\"";
            if (row.kind == ControlKind::ReadOnlyTextField) html += " readonly";
            if (!focused && row.kind == ControlKind::TextField) html += " autofocus";
            focused = focused || row.kind == ControlKind::TextField;
            html += " spellcheck=\"false\" autocomplete=\"off\" autocapitalize=\"off\"";
            html += ">\n";
            break;
        }
    }
    return html + "</div>";
}

std::string Pixels(int twips) { return "calc(" + std::to_string(twips) + "px / " + std::to_string(kTwipsPerPixel) + ")"; }

// The size of the window and the place of each control, as custom
// properties that the page's style sheet lays out.
std::string PlacesCss() {
    using quorvane::kForm;
    std::string css = "/* The window's size and its controls' places, written from the control table by the build. */\n";
    css += std::string("#") + kForm.name + " { --width: " + Pixels(kForm.clientWidth) +
           "; --height: " + Pixels(kForm.clientHeight) + "; }\n";
    for (const ControlRow& row : quorvane::kControls) {
        css += std::string("#") + row.name + " { --left: " + Pixels(row.left) + "; --top: " + Pixels(row.top) +
               "; --width: " + Pixels(row.width) + "; --height: " + Pixels(row.height) + "; }\n";
    }
    return css;
}

bool Write(const char* path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    if (!file) std::cerr << "form_markup: cannot write " << path << '\n';
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: form_markup FORM.html PLACES.css\n";
        return 2;
    }
    return Write(argv[1], FormHtml() + "\n") && Write(argv[2], PlacesCss()) ? 0 : 1;
}
