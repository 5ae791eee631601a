// Measures, on a private Xvfb of 1920 × 1080:
//   - start-up to the first presented frame of the main window, over several
//     runs, against feh showing the main background picture as a file (the
//     same picture, at the same place); a frame counts as presented when the
//     probe pixels of the picture's bars show their final colours;
//   - the program's CPU time over the 10 s after its first frame, idle;
//   - its peak resident memory (VmHWM) after stepping through every page of
//     the three galleries and showing the records page.
// Usage: kz_bench_startup [runs [program...]]   (feh must be installed: apt-get install feh)
// Further programs (other builds of this one) take their turns in every
// round too, so that builds can be compared under the same load; idle CPU
// and memory are measured for the first program.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/child_process.h"
#include "e2e/support/x_client.h"
#include "e2e/support/xvfb_server.h"

namespace kz::e2e {
namespace {

// Points of the background picture that no unit covers: the grey frame and bar cells.
const std::vector<std::pair<int, int>> kProbes{{0, 0}, {30, 20}, {879, 719}, {50, 680}, {820, 680}, {440, 34}};

struct Contender {
    std::string name;
    std::vector<std::string> argv;
    std::string instance;  // WM_CLASS instance of its window
};

// Reads only the probe pixels: a whole-window capture at every poll would
// keep the X server busy and delay the very frames being timed.
std::vector<Rgb> probe(XClient& x, Window w) {
    auto g = x.geometry(w);
    std::vector<Rgb> out;
    if (!g) return out;
    for (auto [px, py] : kProbes) out.push_back(x.capture({g->x + px, g->y + py, 1, 1}).at(0, 0));
    return out;
}

// Milliseconds from the start to the frame whose probes equal `final_probes`
// (empty: learn them from a settled frame and return the time anyway).
double time_to_first_frame(XClient& x, const Contender& who, std::vector<Rgb>& final_probes, ChildProcess& p) {
    double start = now_ms();
    if (!p.start(who.argv, {{"DISPLAY", x.name()}})) return -1;
    Window w = 0;
    double seen = -1;
    wait_until(
        [&] {
            if (!w) w = x.find_window(who.instance);
            if (!w) return false;
            auto now = probe(x, w);
            if (final_probes.empty()) {
                if (std::all_of(now.begin(), now.end(), [](Rgb c) { return c.r + c.g + c.b > 0; })) {
                    seen = now_ms() - start;
                    pause_ms(500);
                    final_probes = probe(x, w);
                    return true;
                }
                return false;
            }
            if (now == final_probes) seen = now_ms() - start;
            return seen >= 0;
        },
        10000);
    return seen;
}

long cpu_ticks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    auto close = stat.rfind(')');
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; rest >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

long peak_rss_kb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

bool click_and_wait(XClient& x, Window w, int px, int py) {
    auto g = x.geometry(w);
    Capture before = x.capture_window(w);
    x.click(g->x + px, g->y + py);
    Box banner{13, 59, 854, 168};
    return wait_until([&] { return x.capture_window(w).count_different(before, banner) > 1000; }, 3000);
}

void step_through_everything(XClient& x, Window w) {
    const int next_x = 591, bar_y = 680;
    for (int i = 0; i < 7; ++i) click_and_wait(x, w, next_x, bar_y);
    click_and_wait(x, w, 269, bar_y);  // skin
    for (int i = 0; i < 16; ++i) click_and_wait(x, w, next_x, bar_y);
    click_and_wait(x, w, 376, bar_y);  // other
    for (int i = 0; i < 2; ++i) click_and_wait(x, w, next_x, bar_y);
    click_and_wait(x, w, 702, bar_y);  // records
}

struct Timings {
    Contender who;
    std::vector<Rgb> probes;
    std::vector<double> ms;
};

int run(int runs, const std::vector<std::string>& programs) {
    XvfbServer server;
    if (!server.start(1920, 1080)) {
        std::fprintf(stderr, "cannot start Xvfb\n");
        return 1;
    }
    XClient x(server.display());
    std::vector<Timings> all;
    for (const std::string& path : programs) all.push_back({{path, {path}, "kestrow-zorvik"}, {}, {}});
    all.push_back({{"feh", {"feh", "--borderless", "--geometry", "880x720+520+180", KZ_BACKGROUND}, "feh"}, {}, {}});
    for (int i = 0; i <= runs; ++i) {  // run 0 warms the caches and learns the final frames
        for (Timings& t : all) {
            ChildProcess p;
            double ms = time_to_first_frame(x, t.who, t.probes, p);
            if (i > 0) t.ms.push_back(ms);
            p.stop();
            wait_until([&] { return x.find_window(t.who.instance) == 0; }, 3000);
        }
    }
    std::printf("start-up to first frame, median of %d runs:\n", runs);
    for (const Timings& t : all)
        std::printf("  %s %.1f ms (%.2f x feh)\n", t.who.name.c_str(), median(t.ms),
                    median(t.ms) / median(all.back().ms));
    for (int i = 0; i < runs; ++i) {
        std::printf("  run %d:", i + 1);
        for (const Timings& t : all) std::printf(" %.1f", t.ms[static_cast<size_t>(i)]);
        std::printf(" ms\n");
    }

    const Contender& program = all.front().who;
    ChildProcess p;
    std::vector<Rgb> probes = all.front().probes;
    time_to_first_frame(x, program, probes, p);
    long before = cpu_ticks(p.pid());
    pause_ms(10000);
    long after = cpu_ticks(p.pid());
    std::printf("idle CPU over 10 s after the first frame: %ld ticks (%.2f s)\n", after - before,
                static_cast<double>(after - before) / sysconf(_SC_CLK_TCK));
    Window w = x.find_window("kestrow-zorvik");
    step_through_everything(x, w);
    std::printf("peak resident memory after every gallery page: %.1f MB\n", peak_rss_kb(p.pid()) / 1024.0);
    p.stop();
    return 0;
}

}  // namespace
}  // namespace kz::e2e

int main(int argc, char** argv) {
    std::vector<std::string> programs(argv + std::min(argc, 2), argv + argc);
    if (programs.empty()) programs.push_back(KZ_PROGRAM);
    return kz::e2e::run(argc > 1 ? std::atoi(argv[1]) : 15, programs);
}
