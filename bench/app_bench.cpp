// The real program timed from outside, where a user would time it, on the
// program folder the build makes (run under a private X server):
//   app/first-grid    from the exec of quorvel to its first grid complete
//                     (rendered behind the splash)
//   app/pick-to-grid  from a click on a cell (XTest) to the new grid
//                     complete; the hooks tell how much of it went to
//                     drawing the nine cells
//   app/tune-render   one fine-tune re-render after a slider step (XTest):
//                     the head deformed again and redrawn into the head
//                     view, without the panel's 100 ms coalescing timer
// The program learns nothing of this: a copy of its folder gets
// app-hooks.tcl as ui/options.tcl, which reports when a grid is complete.
// Each case repeats; the medians are set against the goals at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app_process.h"
#include "peer_reporter.h"
#include "xtest_pointer.h"

namespace {

constexpr auto kEventTimeout = std::chrono::seconds(10);
constexpr int kStartRuns = 15;
constexpr int kPickRuns = 40;
constexpr int kTuneRuns = 40;

// Milliseconds measured, by figure.
std::map<std::string, std::vector<double>> samples;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

void Record(benchmark::State &state, const std::string &figure, double ms) {
    samples[figure].push_back(ms);
    state.SetIterationTime(ms / 1e3);
}

const ProgramCopy &Program() {
    static ProgramCopy copy(PROGRAM_DIR, HOOKS_FILE);
    return copy;
}

XTestPointer &Pointer() {
    static XTestPointer pointer;
    return pointer;
}

// The words of an answer "at X Y ..." as numbers.
std::vector<int> Numbers(const std::string &answer) {
    std::istringstream words(answer);
    std::string word;
    std::vector<int> numbers;
    while (words >> word) {
        if (word.find_first_not_of("-0123456789") == std::string::npos) {
            numbers.push_back(std::stoi(word));
        }
    }
    return numbers;
}

// One program for the picks and the fine tune, its main window showing.
class Session {
public:
    bool Open() {
        if (process_) {
            return true;
        }
        process_ = std::make_unique<AppProcess>(Program().Executable());
        if (!process_->Started() || !process_->WaitFor("grid", kEventTimeout)) {
            return false;
        }
        // A click on the splash ends it, unless its time ran out already.
        std::vector<int> splash = Where("where .splash");
        if (splash.size() >= 2) {
            Pointer().MoveTo(splash[0], splash[1]);
            Pointer().Click();
        }
        return process_->WaitFor("shown", kEventTimeout) && Sync();
    }

    void Close() { process_.reset(); }

    AppProcess &Process() { return *process_; }

    bool Sync() { return process_->Ask("sync") == std::optional<std::string>("ok"); }

    // The screen position of a widget's centre, or of a scale's slider
    // with its value; empty when the program does not answer.
    std::vector<int> Where(const std::string &request) {
        std::optional<std::string> answer = process_->Ask(request);
        return answer ? Numbers(*answer) : std::vector<int>{};
    }

private:
    std::unique_ptr<AppProcess> process_;
};

Session session;

void FirstGrid(benchmark::State &state) {
    for (auto _ : state) {
        AppProcess app(Program().Executable());
        if (!app.Started() || !app.WaitFor("grid", kEventTimeout)) {
            state.SkipWithError("the program gave no first grid");
            break;
        }
        Record(state, "first-grid", Milliseconds(Clock::now() - app.StartTime()));
    }
}

void PickToGrid(benchmark::State &state) {
    static const char *const cells[] = {"00", "01", "02", "10", "12", "20", "21", "22"};
    static int picks = 0;
    if (!Pointer().Ready() || !session.Open()) {
        state.SkipWithError("the program did not start with its window showing");
        return;
    }
    for (auto _ : state) {
        std::vector<int> at = session.Where(std::string("where .main.g.g") + cells[picks++ % 8]);
        if (at.size() < 2) {
            state.SkipWithError("the program did not say where its cells are");
            break;
        }
        Pointer().MoveTo(at[0], at[1]);
        Clock::time_point clicked = Clock::now();
        Pointer().Click();
        std::optional<std::string> grid = session.Process().WaitFor("grid", kEventTimeout);
        double total = Milliseconds(Clock::now() - clicked);
        std::vector<int> micros = grid ? Numbers(*grid) : std::vector<int>{};
        if (micros.size() < 2 || !session.Sync()) {
            state.SkipWithError("the click gave no new grid");
            break;
        }
        Record(state, "pick-to-grid", total);
        samples["pick-drawing"].push_back(micros[0] / 1e3);
        samples["pick-work"].push_back(total - micros[0] / 1e3);
    }
}

// Each step moves the slider towards the middle, so that every click
// changes the value and asks for a re-render.
void TuneRender(benchmark::State &state) {
    static std::string scale;
    if (!Pointer().Ready() || !session.Open()) {
        state.SkipWithError("the program did not start with its window showing");
        return;
    }
    if (scale.empty()) {
        std::vector<int> at = session.Where("where .main.h.tune.tune");
        if (at.size() < 2) {
            state.SkipWithError("the program has no fine-tune button");
            return;
        }
        Pointer().MoveTo(at[0], at[1]);
        Pointer().Click();
        std::optional<std::string> answer;
        if (!session.Sync() || !(answer = session.Process().Ask("tune-slider")) ||
            answer->rfind(".tune.", 0) != 0) {
            state.SkipWithError("the fine-tune panel did not open");
            return;
        }
        scale = *answer;
    }
    for (auto _ : state) {
        std::vector<int> slider = session.Where("slider " + scale);
        if (slider.size() < 3) {
            state.SkipWithError("the program did not say where its slider is");
            break;
        }
        Pointer().MoveTo(slider[2] < 32 ? slider[0] + 25 : slider[0] - 25, slider[1]);
        Pointer().Click();
        std::optional<std::string> micros = session.Process().WaitFor("tune-render", kEventTimeout);
        if (!micros || !session.Sync()) {
            state.SkipWithError("the slider step gave no re-render");
            break;
        }
        Record(state, "tune-render", std::stod(*micros) / 1e3);
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void PrintGoals() {
    auto figure = [](const char *name) {
        return samples.count(name) ? Median(samples[name]) : -1.0;
    };
    // A figure without a goal is there to explain the one below it.
    auto line = [](const char *what, double ms, const char *goal, bool met, size_t runs) {
        if (ms < 0) {
            std::printf("%-44s %10s   %-14s not measured\n", what, "-", goal);
        } else {
            std::printf("%-44s %7.2f ms   %-14s %-8s median of %zu\n", what, ms, goal,
                        *goal == '\0' ? "" : met ? "met" : "NOT MET", runs);
        }
    };
    double first = figure("first-grid");
    double pick = figure("pick-to-grid");
    double drawing = figure("pick-drawing");
    double work = figure("pick-work");
    double tune = figure("tune-render");
    std::printf("\nQuorvel timed from outside, against its goals\n");
    line("exec to first grid complete", first, "under 500 ms", first < 500,
         samples["first-grid"].size());
    line("click on a cell to new grid complete", pick, "", true,
         samples["pick-to-grid"].size());
    line("  of it drawing the nine cells", drawing, "", true, samples["pick-drawing"].size());
    line("  of it work besides the drawing", work, "under 25 ms", work < 25,
         samples["pick-work"].size());
    line("fine-tune re-render (deform and redraw)", tune, "under 5 ms", tune < 5,
         samples["tune-render"].size());
}

}  // namespace

BENCHMARK(FirstGrid)
    ->Name("app/first-grid")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kStartRuns)
    ->ReportAggregatesOnly(true);
BENCHMARK(PickToGrid)
    ->Name("app/pick-to-grid")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kPickRuns)
    ->ReportAggregatesOnly(true);
BENCHMARK(TuneRender)
    ->Name("app/tune-render")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kTuneRuns)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv) {
    if (int status = RunBenchmarksWithPeerRatios(argc, argv)) {
        return status;
    }
    session.Close();
    PrintGoals();
    return 0;
}
