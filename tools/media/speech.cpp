/*
 * Gets speech by running espeak-ng as a child process and reading the WAV it prints. speak passes
 * the text to runProgram and the output to parseWav, which yields mono 16-bit samples and their
 * rate. soundingRange works on such samples and finds where the audible part begins and ends.
 * Failures in speaking or parsing come back as an empty optional with the reason in `error`.
 */
#include "tools/media/speech.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <map>

extern char** environ;

namespace media {

namespace {

// Reads four bytes, lowest first: 44 AC 00 00 in hex is 44100. The uint8_t casts keep bytes from
// 0x80 up from turning negative. Callers make sure that the bytes exist.
uint32_t le32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t le16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

// Runs a program with `input` on its standard input and collects its
// standard output; false when it cannot be started or does not end well.
bool runProgram(const std::vector<std::string>& args, const std::string& input, std::string& output,
                std::string& error) {
  int in[2], out[2];
  // Close-on-exec keeps the child from inheriting these descriptors; only the copies made by dup2
  // below stay open in it. Holding the write end of its own input, it would never see that input
  // end.
  if (pipe2(in, O_CLOEXEC) != 0) return error = "cannot make a pipe", false;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]), close(in[1]);
    return error = "cannot make a pipe", false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // The child's own error text is dropped, so a failure is reported by program name only.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // These pointers borrow the strings in `args`, which must stay unchanged until the spawn is
  // done.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The program is looked up in PATH. The error number is the return value, not errno.
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must let go of the child's ends: while it held out[1] open, reading would never
  // reach the end of the output.
  close(in[0]);
  close(out[1]);
  if (spawned != 0) {
    close(in[1]);
    close(out[0]);
    error = "cannot run " + args[0] + ": " + std::strerror(spawned);
    return false;
  }
  // Feed and drain together, so neither side waits on a full pipe.
  size_t fed = 0;
  // Closing the pipe tells the child that no input follows; −1 marks it closed for the loop and
  // the cleanup below.
  if (input.empty()) close(in[1]), in[1] = -1;
  char buf[65536];
  while (true) {
    pollfd fds[2] = {{out[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    const int n = poll(fds, in[1] >= 0 ? 2 : 1, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (in[1] >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t w = write(in[1], input.data() + fed, input.size() - fed);
      if (w > 0) fed += size_t(w);
      if (w < 0 || fed == input.size()) close(in[1]), in[1] = -1;
    }
    // A hang-up can arrive with output still in the pipe, so reading goes on until read returns 0.
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t r = read(out[0], buf, sizeof buf);
      if (r > 0) {
        output.append(buf, size_t(r));
      } else if (r == 0 || errno != EINTR) {
        break;
      }
    }
  }
  if (in[1] >= 0) close(in[1]);
  close(out[0]);
  int status = 0;
  // Collects the child so that it does not stay behind as a zombie, and waits again if a signal
  // interrupts.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal fails here as well as one with a nonzero exit code.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = args[0] + " failed";
    return false;
  }
  return true;
}

}  // namespace

Voice voiceFor(const std::string& variant) {
  static const std::map<std::string, std::string> voices{
      {"es-es", "es"}, {"es-lat", "es-419"}, {"en-us", "en-us"}, {"en-us-b", "en-us+f3"}, {"en-uk", "en-gb-x-rp"}};
  auto it = voices.find(variant);
  // An unknown variant gives a voice with an empty name, not an error.
  return it == voices.end() ? Voice{""} : Voice{it->second};
}

std::optional<Speech> parseWav(const std::string& b, std::string& error) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    error = "the speech is not a WAV file";
    return std::nullopt;
  }
  Speech out;
  bool format = false;
  // Walks the RIFF chunks, each a four-letter id, a four-byte size and a body, and skips those it
  // does not need.
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const uint32_t size = le32(b, at + 4);
    const size_t body = at + 8;
    if (id == "fmt " && body + 16 <= b.size()) {
      // At offsets 0, 2 and 14 of the body stand the coding (1 is PCM), the channel count and the
      // bits per sample.
      if (le16(b, body) != 1 || le16(b, body + 2) != 1 || le16(b, body + 14) != 16) {
        error = "the speech is not mono 16-bit PCM";
        return std::nullopt;
      }
      out.rate = int(le32(b, body + 4));
      format = true;
    } else if (id == "data") {
      // Samples without a known rate are of no use, so "fmt " has to come before "data".
      if (!format) break;
      // A streamed file may not know its size: the data then runs to the end.
      const size_t end = size == 0 || size == 0xFFFFFFFFu || body + size > b.size() ? b.size() : body + size;
      // Two bytes make a sample; an odd last byte is dropped.
      out.samples.resize((end - body) / 2);
      std::memcpy(out.samples.data(), b.data() + body, out.samples.size() * 2);
      return out;
    }
    // RIFF pads chunks to an even length: a body of 5 bytes takes up 6.
    at = body + size + (size & 1);
  }
  error = "the speech has no audio data";
  return std::nullopt;
}

std::optional<Speech> speak(const std::string& text, const Voice& voice, std::string& error) {
  std::string wav;
  if (!runProgram({"espeak-ng", "-v", voice.name, "-s", std::to_string(voice.wordsPerMinute), "--stdin", "--stdout"},
                  text + "\n", wav, error))
    return std::nullopt;
  auto speech = parseWav(wav, error);
  // A well-formed WAV without samples is turned into an error here, so a returned Speech has at
  // least one sample.
  if (speech && speech->samples.empty()) {
    error = "espeak-ng said nothing";
    return std::nullopt;
  }
  return speech;
}

std::string espeakVersion() {
  // The program runs on the first call only. A failed run is kept too, as an empty string, until
  // the process ends.
  static const std::string version = [] {
    std::string out, error;
    if (!runProgram({"espeak-ng", "--version"}, "", out, error)) return std::string();
    // "eSpeak NG text-to-speech: 1.51  Data at: ..." without the data folder.
    if (auto at = out.find("  Data at"); at != std::string::npos) out.resize(at);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
  }();
  return version;
}

std::optional<std::pair<size_t, size_t>> soundingRange(const std::vector<int16_t>& samples, double dbfs) {
  // Converts decibels to the 16-bit scale: −40 gives 0.01 × 32768 = 327.68, so a sample of 328 or
  // −328 counts as sound.
  const double threshold = std::pow(10.0, dbfs / 20.0) * 32768.0;
  std::optional<size_t> first;
  size_t last = 0;
  for (size_t i = 0; i < samples.size(); ++i)
    if (std::abs(int(samples[i])) >= threshold) {
      if (!first) first = i;
      last = i;
    }
  if (!first) return std::nullopt;
  // Both indexes are inclusive, so the sounding part has last − first + 1 samples.
  return std::pair{*first, last};
}

}  // namespace media
