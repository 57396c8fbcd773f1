// The shipped executable's resources, read from the file itself.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::wstring ExecutablePath() {
    const char* path = std::getenv("QUORVANE_EXE");
    if (!path) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, path, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path, -1, wide.data(), size);
    // A length of -1 makes the conversion include the terminator: "a.exe" gives a size of 6, and
    // the string is cut back to 5.
    wide.resize(static_cast<std::size_t>(size - 1));
    return wide;
}

std::string VersionString(const std::vector<char>& block, const wchar_t* name) {
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    void* value = nullptr;
    UINT length = 0;
    // The value found points into block, so it is copied out while block is still there. A string
    // stored under another language block counts as missing.
    if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0) return "(missing)";
    std::string narrow;
    for (const wchar_t* c = static_cast<const wchar_t*>(value); *c; ++c) narrow += static_cast<char>(*c);
    return narrow;
}

TEST(Executable, CarriesItsIconAndVersion) {
    const std::wstring path = ExecutablePath();
    ASSERT_FALSE(path.empty()) << "QUORVANE_EXE names the program under test";

    // Loaded as data, the program's resources can be read without running any of its code.
    HMODULE image = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(image, nullptr) << "cannot load, error " << GetLastError();
    HRSRC group = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_NE(group, nullptr) << "no icon group";
    // The directory entry names a 32 x 32 picture of 16 colours.
    const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(image, group)));
    ASSERT_NE(directory, nullptr);
    // The group starts with three 16-bit fields, the last of which is the number of pictures; the
    // entries follow at byte 6. At least one is required before the first entry is read.
    const WORD count = *reinterpret_cast<const WORD*>(directory + 4);
    ASSERT_GE(count, 1);
    const BYTE* entry = directory + 6;
    EXPECT_EQ(entry[0], 32) << "width";
    EXPECT_EQ(entry[1], 32) << "height";
    EXPECT_EQ(entry[2], 16) << "colours";
    // Four bits per pixel agree with the 16 colours above, since 2 to the power of 4 is 16.
    EXPECT_EQ(*reinterpret_cast<const WORD*>(entry + 6), 4) << "bits per pixel";
    EXPECT_NE(FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)), nullptr) << "no manifest";
    // The directory and its entry point into the loaded image, so it is released only after the
    // last read from them.
    FreeLibrary(image);

    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_GT(size, 0u) << "no version resource";
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));
    // The version the build gave the resources (ui/win32/CMakeLists.txt).
    EXPECT_EQ(VersionString(block, L"FileVersion"), QUORVANE_VERSION);
    EXPECT_EQ(VersionString(block, L"ProductVersion"), QUORVANE_VERSION);
}

}  // namespace
