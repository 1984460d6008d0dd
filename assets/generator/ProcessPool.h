#pragma once

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// A job is a short chain of external commands run one after the other; `finish` runs in this
// process after the last one succeeded (renaming the result into place) and reports success.
struct Job {
    std::string label;
    std::vector<std::vector<std::string>> steps;
    std::function<bool()> start;   // before the first step (writes input files); may be empty
    std::function<bool()> finish;  // after the last step; may be empty
};

// Runs the jobs with at most `parallel` child processes at once (posix_spawnp with an argument
// vector, standard input from /dev/null, output discarded, errors kept in `scratchDir` for the
// message). Returns one line per failed job; empty when all succeeded.
std::vector<std::string> runJobs(std::vector<Job>& jobs, int parallel, const std::string& scratchDir);

}  // namespace assetgen
