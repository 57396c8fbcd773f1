// Start-up and idle memory of window programs, run in turn on the current
// X display (with no window manager): from exec to the first window mapped
// and painted, then the program's memory after a second of rest.
//   startup_bench RUNS PROGRAM...
// A window counts as painted once it shows more than one colour.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Times count from just before the fork, in milliseconds. The memory figures are in KiB and stay 0
// if their line is not found.
struct Run {
    double mappedMs = 0, paintedMs = 0;
    long rssKiB = 0, pssKiB = 0;
};

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Reads the whole window back and compares each pixel with the top left one, stopping at the first
// that differs. False also when the attributes or the image can't be had, so Measure simply asks
// again.
bool Painted(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool varied = false;
    for (int y = 0; y < image->height && !varied; ++y) {
        for (int x = 0; x < image->width && !varied; ++x) varied = XGetPixel(image, x, y) != first;
    }
    XDestroyImage(image);
    return varied;
}

// Rss and Pss, in KiB, from the kernel's summary of the process's mappings.
void ReadMemory(pid_t pid, Run& run) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(rollup, line);) {
        long value = 0;
        // The colon in the pattern keeps out longer names such as Pss_Anon, which would otherwise
        // overwrite the total.
        if (std::sscanf(line.c_str(), "Rss: %ld kB", &value) == 1) run.rssKiB = value;
        if (std::sscanf(line.c_str(), "Pss: %ld kB", &value) == 1) run.pssKiB = value;
    }
}

bool Measure(Display* display, const char* program, Run& run) {
    const Window root = DefaultRootWindow(display);
    // With no window manager a program's main window stays a direct child of the root, so its
    // mapping is reported here. Selected before the fork, or a quick program's window could be
    // missed.
    XSelectInput(display, root, SubstructureNotifyMask);
    // True discards events still queued, so a window of the previous run can't be taken for this
    // one's.
    XSync(display, True);
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the exit handlers and stdio buffers the child
        // copied from its parent.
        _exit(127);
    }
    Window window = 0;
    while (!window) {
        XEvent event;
        XNextEvent(display, &event);
        // Override-redirect windows, such as menus and tooltips, don't count as the program's
        // window.
        if (event.type == MapNotify && !event.xmap.override_redirect) window = event.xmap.window;
        if (MsSince(start) > 30000) break;
    }
    run.mappedMs = MsSince(start);
    bool painted = false;
    while (window && !(painted = Painted(display, window)) && MsSince(start) < 30000) {
        // The short sleep between looks limits how late the first paint is noticed.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    run.paintedMs = MsSince(start);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // Read before the kill, since the figures come from the live process.
    ReadMemory(pid, run);
    kill(pid, SIGTERM);
    // Reaps the child, so that it has ended before the next program is timed.
    waitpid(pid, nullptr, 0);
    XSelectInput(display, root, NoEventMask);
    return painted;
}

// Takes a copy because it sorts. Needs at least one value; of four it gives the third smallest,
// index 4 / 2 = 2.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_bench RUNS PROGRAM...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    // atoi gives 0 for text that is no number; at least one run keeps Median's lists from being
    // empty.
    const int runs = std::max(1, std::atoi(argv[1]));
    const int programs = argc - 2;
    std::vector<std::vector<Run>> seen(static_cast<std::size_t>(programs));
    // Interleaved, so that the machine's moods fall on every program alike.
    for (int r = 0; r < runs; ++r) {
        for (int p = 0; p < programs; ++p) {
            Run run;
            if (!Measure(display, argv[p + 2], run)) {
                std::fprintf(stderr, "%s: no painted window\n", argv[p + 2]);
                return 1;
            }
            seen[static_cast<std::size_t>(p)].push_back(run);
        }
    }
    std::printf("%-40s %12s %12s %10s %10s\n", "program (median)", "mapped ms", "painted ms", "RSS MiB",
                "PSS MiB");
    for (int p = 0; p < programs; ++p) {
        std::vector<double> mapped, painted, rss, pss;
        for (const Run& run : seen[static_cast<std::size_t>(p)]) {
            mapped.push_back(run.mappedMs);
            painted.push_back(run.paintedMs);
            rss.push_back(run.rssKiB / 1024.0);
            pss.push_back(run.pssKiB / 1024.0);
        }
        std::printf("%-40s %12.1f %12.1f %10.1f %10.1f\n", argv[p + 2], Median(mapped), Median(painted),
                    Median(rss), Median(pss));
    }
    XCloseDisplay(display);
    return 0;
}
