// A console reporter that also prints, for each family of benchmarks
// "Family/name", the ratio of every run's real time to the time of the
// family's peer run (the one whose name ends in "(peer)"): how we compare
// with the program we measure ourselves against, in the same run.
#ifndef QUORVEL_PEER_REPORTER_H
#define QUORVEL_PEER_REPORTER_H

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class PeerRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            std::string name = run.benchmark_name();
            std::string family = name.substr(0, name.find('/'));
            times_[family].emplace_back(name, run.GetAdjustedRealTime());
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto &[family, runs] : times_) {
            double peer = 0;
            for (const auto &[name, time] : runs) {
                if (name.find("(peer)") != std::string::npos) {
                    peer = time;
                }
            }
            if (peer <= 0) {
                continue;
            }
            for (const auto &[name, time] : runs) {
                if (name.find("(peer)") == std::string::npos) {
                    std::printf("ratio %s : peer = %.2f\n", name.c_str(), time / peer);
                }
            }
        }
    }

private:
    std::map<std::string, std::vector<std::pair<std::string, double>>> times_;
};

// Runs the benchmarks the command line selects with the reporter above;
// 1 when the command line holds arguments the library does not know.
inline int RunBenchmarksWithPeerRatios(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    PeerRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

#endif
