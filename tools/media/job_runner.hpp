#pragma once
// Runs jobs side by side as child processes (the speech and picture code keep
// no state that threads could share safely, and a process cannot disturb the
// others), a given number at a time.
#include <functional>
#include <string>
#include <vector>

namespace media {

struct Job {
  std::string name;                  // for messages
  std::function<std::string()> run;  // "" when it worked, else why not
};

// Called after each finished job with the number done and the total.
using JobProgress = std::function<void(size_t done, size_t total)>;

// Runs every job, at most `parallel` at once (one: in this process); the
// result holds each job's error ("" for success), in job order.
std::vector<std::string> runJobs(const std::vector<Job>& jobs, int parallel, const JobProgress& progress = {});

}  // namespace media
