/*
 * Runs a batch of jobs and gathers their error texts in job order, whatever order they end in.
 * With one at a time they run in this process; otherwise each gets a forked child, which sends its
 * error back through a pipe and its outcome as the exit status. A child's changes to memory are
 * lost to the parent, so a job must leave its results in files.
 */
#include "tools/media/job_runner.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <map>

namespace media {

namespace {

struct Running {
  size_t index;
  int pipe;
};

std::string readAll(int fd) {
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) out.append(buf, size_t(n));
  return out;
}

}  // namespace

std::vector<std::string> runJobs(const std::vector<Job>& jobs, int parallel, const JobProgress& progress) {
  std::vector<std::string> errors(jobs.size());
  size_t done = 0;
  auto finished = [&] {
    ++done;
    if (progress) progress(done, jobs.size());
  };
  if (parallel <= 1) {
    for (size_t i = 0; i < jobs.size(); ++i) {
      errors[i] = jobs[i].run();
      finished();
    }
    return errors;
  }
  std::map<pid_t, Running> running;
  size_t next = 0;
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && running.size() < size_t(parallel)) {
      int fds[2];
      if (pipe(fds) != 0) {
        errors[next] = "cannot make a pipe for " + jobs[next].name;
        ++next;
        finished();
        continue;
      }
      // Empties the stdio buffers first, or the child would inherit pending output and could print
      // it a second time.
      std::fflush(nullptr);
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        std::string error;
        try {
          error = jobs[next].run();
        } catch (const std::exception& e) {
          error = jobs[next].name + ": " + e.what();
        }
        if (!error.empty()) {
          // Errors are short; the pipe holds them whole.
          if (error.size() > 3000) error.resize(3000);
          (void)!write(fds[1], error.data(), error.size());
        }
        close(fds[1]);
        // _exit skips the exit handlers and stdio buffers copied from the parent.
        _exit(error.empty() ? 0 : 1);
      }
      // The parent drops its write end before the next fork, so no later child holds it and
      // readAll can meet the end of the pipe.
      close(fds[1]);
      if (pid < 0) {
        close(fds[0]);
        errors[next] = "cannot start a process for " + jobs[next].name;
        ++next;
        finished();
        continue;
      }
      running[pid] = {next++, fds[0]};
    }
    int status = 0;
    // Reaping before reading works because the shortened message fits in the pipe, so the child
    // can exit without a reader.
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;
      break;
    }
    auto it = running.find(pid);
    if (it == running.end()) continue;
    std::string message = readAll(it->second.pipe);
    close(it->second.pipe);
    const size_t index = it->second.index;
    running.erase(it);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      errors[index] = message.empty() ? jobs[index].name + " ended abnormally" : message;
    finished();
  }
  return errors;
}

}  // namespace media
