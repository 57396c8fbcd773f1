// xpm_to_ico: turns the 32x32 16-colour XPM icon source into a Windows .ico.
//
// Usage: xpm_to_ico input.xpm output.ico
//
// The XPM stays the single editable source; the .ico is generated from it so
// the two can never drift apart. Only what our icon needs is supported:
// 32x32, one char per pixel, colours "#RRGGBB" from the standard 16-colour
// VGA palette, plus "None" for transparency. Anything else is an error
// rather than a silent approximation.
//
// Output: ICONDIR, one ICONDIRENTRY, then a 4 bpp DIB (BITMAPINFOHEADER,
// 16-entry palette, XOR bitmap, AND mask). All fields are written byte by
// byte in little-endian order, so the result does not depend on the host's
// struct layout or endianness, and the same input always gives the same bytes.

#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 32;  // icon width and height in pixels

// Standard Windows 16-colour palette, in its usual index order.
constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

[[noreturn]] void fail(const std::string& msg) { throw std::runtime_error(msg); }

// Returns the contents of every "..." string literal in C source order,
// skipping comments (an XPM comment might contain a quote).
std::vector<std::string> quoted_strings(const std::string& src) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < src.size(); ++i) {
        if (src.compare(i, 2, "/*") == 0) {
            const std::size_t end = src.find("*/", i + 2);
            if (end == std::string::npos) fail("unterminated comment");
            i = end + 1;
        } else if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (src[i] == '"') {
            const std::size_t end = src.find('"', i + 1);
            if (end == std::string::npos) fail("unterminated string");
            std::string s = src.substr(i + 1, end - i - 1);
            // Escapes never occur in our XPM; refuse them instead of misreading.
            if (s.find('\\') != std::string::npos) fail("escape sequences are not supported");
            out.push_back(std::move(s));
            i = end;
        }
    }
    return out;
}

// Maps an XPM colour value to a palette index; nullopt means transparent.
std::optional<int> palette_index(const std::string& colour) {
    std::string lower;
    for (const char ch : colour) lower += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    if (lower == "none") return std::nullopt;
    if (lower.size() == 7 && lower[0] == '#' &&
        lower.find_first_not_of("0123456789abcdef", 1) == std::string::npos) {
        const auto rgb = static_cast<std::uint32_t>(std::stoul(lower.substr(1), nullptr, 16));
        for (std::size_t i = 0; i < kPalette.size(); ++i)
            if (kPalette[i] == rgb) return static_cast<int>(i);
        fail("colour " + colour + " is not in the 16-colour VGA palette");
    }
    fail("unsupported colour '" + colour + "' (expected #RRGGBB or None)");
}

// Pixel grid: palette index per pixel, or -1 for transparent.
using Pixels = std::array<std::array<int, kSize>, kSize>;

Pixels parse_xpm(const std::string& src) {
    const std::vector<std::string> strs = quoted_strings(src);
    if (strs.empty()) fail("no XPM strings found");

    int w = 0, h = 0, ncolours = 0, cpp = 0;
    std::istringstream header(strs[0]);
    if (!(header >> w >> h >> ncolours >> cpp)) fail("bad XPM header \"" + strs[0] + "\"");
    if (w != kSize || h != kSize) fail("picture must be 32x32, got " + std::to_string(w) + "x" + std::to_string(h));
    if (cpp != 1) fail("expected 1 char per pixel, got " + std::to_string(cpp));
    if (ncolours < 1 || ncolours > 17) fail("expected 1..17 colour entries (16 colours + None)");
    if (strs.size() != static_cast<std::size_t>(1 + ncolours + h))
        fail("expected " + std::to_string(1 + ncolours + h) + " strings, found " + std::to_string(strs.size()));

    std::map<char, std::optional<int>> colours;
    for (int i = 1; i <= ncolours; ++i) {
        const std::string& line = strs[static_cast<std::size_t>(i)];
        if (line.empty()) fail("empty colour line");
        // First char is the pixel key; the rest is "key value" pairs, we need "c <value>".
        std::istringstream rest(line.substr(1));
        std::string key, value;
        bool found = false;
        while (rest >> key)
            if (key == "c" && (rest >> value)) { found = true; break; }
        if (!found) fail("colour line \"" + line + "\" has no 'c' entry");
        if (!colours.emplace(line[0], palette_index(value)).second)
            fail(std::string("pixel char '") + line[0] + "' defined twice");
    }

    Pixels px{};
    for (int y = 0; y < h; ++y) {
        const std::string& row = strs[static_cast<std::size_t>(1 + ncolours + y)];
        if (row.size() != static_cast<std::size_t>(w)) fail("row " + std::to_string(y) + " is not 32 chars long");
        for (int x = 0; x < w; ++x) {
            const auto it = colours.find(row[static_cast<std::size_t>(x)]);
            if (it == colours.end()) fail(std::string("undefined pixel char '") + row[static_cast<std::size_t>(x)] + "'");
            px[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = it->second.value_or(-1);
        }
    }
    return px;
}

void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

std::vector<std::uint8_t> build_ico(const Pixels& px) {
    constexpr std::uint32_t kXorRow = (kSize * 4 + 31) / 32 * 4;  // 4 bpp, padded to 4 bytes
    constexpr std::uint32_t kAndRow = (kSize * 1 + 31) / 32 * 4;  // 1 bpp, padded to 4 bytes
    constexpr std::uint32_t kImageBytes = kSize * (kXorRow + kAndRow);
    constexpr std::uint32_t kDibBytes = 40 + 16 * 4 + kImageBytes;
    constexpr std::uint32_t kDibOffset = 6 + 16;  // ICONDIR + one ICONDIRENTRY

    std::vector<std::uint8_t> b;
    // ICONDIR
    put16(b, 0);  // reserved
    put16(b, 1);  // type: icon
    put16(b, 1);  // image count
    // ICONDIRENTRY
    b.push_back(kSize);  // width
    b.push_back(kSize);  // height
    b.push_back(16);     // colour count
    b.push_back(0);      // reserved
    put16(b, 1);         // planes
    put16(b, 4);         // bits per pixel
    put32(b, kDibBytes);
    put32(b, kDibOffset);
    // BITMAPINFOHEADER; height is doubled because the XOR and AND bitmaps are stacked.
    put32(b, 40);
    put32(b, kSize);
    put32(b, kSize * 2);
    put16(b, 1);  // planes
    put16(b, 4);  // bit count
    put32(b, 0);  // BI_RGB
    put32(b, kImageBytes);
    put32(b, 0);  // x pixels per metre
    put32(b, 0);  // y pixels per metre
    put32(b, 16);  // colours used
    put32(b, 0);   // colours important
    // Palette as RGBQUAD: blue, green, red, reserved.
    for (const std::uint32_t rgb : kPalette) {
        b.push_back(static_cast<std::uint8_t>(rgb & 0xFF));
        b.push_back(static_cast<std::uint8_t>((rgb >> 8) & 0xFF));
        b.push_back(static_cast<std::uint8_t>((rgb >> 16) & 0xFF));
        b.push_back(0);
    }
    // XOR bitmap, bottom-up, two pixels per byte (left pixel in the high nibble).
    // Transparent pixels use index 0 so the AND mask alone decides what shows.
    for (int y = kSize - 1; y >= 0; --y) {
        const auto& row = px[static_cast<std::size_t>(y)];
        for (std::uint32_t x = 0; x < kXorRow * 2; x += 2) {
            const int hi = x < kSize ? row[x] : 0;
            const int lo = x + 1 < kSize ? row[x + 1] : 0;
            b.push_back(static_cast<std::uint8_t>((hi < 0 ? 0 : hi) << 4 | (lo < 0 ? 0 : lo)));
        }
    }
    // AND mask, bottom-up, MSB = leftmost pixel; 1 marks a transparent pixel.
    for (int y = kSize - 1; y >= 0; --y) {
        const auto& row = px[static_cast<std::size_t>(y)];
        for (std::uint32_t byte = 0; byte < kAndRow; ++byte) {
            std::uint8_t bits = 0;
            for (std::uint32_t bit = 0; bit < 8; ++bit) {
                const std::uint32_t x = byte * 8 + bit;
                if (x < kSize && row[x] < 0) bits = static_cast<std::uint8_t>(bits | (0x80u >> bit));
            }
            b.push_back(bits);
        }
    }
    if (b.size() != kDibOffset + kDibBytes) fail("internal error: unexpected .ico size");
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: xpm_to_ico input.xpm output.ico\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) fail(std::string("cannot open ") + argv[1]);
        std::ostringstream text;
        text << in.rdbuf();
        const std::vector<std::uint8_t> ico = build_ico(parse_xpm(text.str()));

        // Build everything in memory first so a bad input never leaves a half-written file.
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        if (!out) fail(std::string("cannot create ") + argv[2]);
        out.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
        out.close();
        if (!out) fail(std::string("error writing ") + argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "xpm_to_ico: " << argv[1] << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}
