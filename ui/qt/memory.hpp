#pragma once

namespace quorvane::qt {

// Qt lays out and paints a field's text through buffers of some bytes per
// character, allocated and freed each time: for a long text, megabytes on
// every layout and paint. glibc hands freed memory back to the kernel at
// once, and the next paint pays again for fresh pages (page faults, which
// took a third of a 32,767-unit click). This keeps it in the process
// instead, up to 128 MiB. Process-wide; the window calls it once.
void KeepFreedMemory();

// What KeepFreedMemory keeps would stay held once the texts are gone: some
// 100 MiB after a million units. The window calls this when both fields are
// emptied; it hands the kernel what the heap holds free, unless that is
// little enough for the next long click to reuse (a 32,767-unit text leaves
// some 4 MiB).
void GiveBackFreedMemory();

}  // namespace quorvane::qt
