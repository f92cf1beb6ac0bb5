// Making the sample stories' media: the first time into an empty cache at
// -j 4, then again from the cache; beside them GNU cp copying the same files,
// and one narration made by the tool against espeak-ng and lame on the
// command line doing the same speech and encoding.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "bench_support.hpp"
#include "engine/data/json.hpp"
#include "tools/assetgen/encode.hpp"
#include "tools/media/media_build.hpp"
#include "tools/media/media_cache.hpp"
#include "tools/media/speech.hpp"

namespace {

namespace fs = std::filesystem;

media::MediaOptions sampleOptions(const fs::path& scratch) {
  media::MediaOptions o;
  o.records = ZC_SOURCE_DIR "/mediapacks";
  o.texts = ZC_SOURCE_DIR "/mediapacks/texts";
  o.resources = ZC_RESOURCE_DIR;
  o.cache = scratch / "cache";
  o.out = scratch / "out";
  o.stories = media::sampleStories();
  o.jobs = 4;
  return o;
}

void reportFailure(benchmark::State& state, const media::MediaReport& r) {
  if (!r.ok()) state.SkipWithError(r.problems.front().c_str());
}

void BM_SampleMedia_FirstRun(benchmark::State& state) {
  for (auto _ : state) {
    benchsupport::ScratchDir scratch(fs::temp_directory_path());
    auto r = media::buildMedia(sampleOptions(scratch.path()));
    reportFailure(state, r);
    state.counters["made"] = double(r.jobsRun);
  }
}
BENCHMARK(BM_SampleMedia_FirstRun)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// One cache for the reruns and the copy peer, made once.
const fs::path& madeSample() {
  static benchsupport::ScratchDir scratch(fs::temp_directory_path());
  static const bool made = media::buildMedia(sampleOptions(scratch.path())).ok();
  (void)made;
  return scratch.path();
}

void BM_SampleMedia_CachedRerun(benchmark::State& state) {
  const fs::path& made = madeSample();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(made / "out");
    state.ResumeTiming();
    auto o = sampleOptions(made);
    auto r = media::buildMedia(o);
    reportFailure(state, r);
    state.counters["made"] = double(r.jobsRun);
  }
}
BENCHMARK(BM_SampleMedia_CachedRerun)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peer: GNU cp copying the same served files out of a folder.
void BM_SampleMedia_CachedRerun_PeerGnuCp(benchmark::State& state) {
  const fs::path& made = madeSample();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(made / "copy");
    state.ResumeTiming();
    if (benchsupport::run({"cp", "-r", (made / "out").string(), (made / "copy").string()}) != 0)
      state.SkipWithError("cp failed");
  }
}
BENCHMARK(BM_SampleMedia_CachedRerun_PeerGnuCp)->Unit(benchmark::kMillisecond)->UseRealTime();

// One narration (0054, Latin American Spanish, 46 cues) made by the tool.
void BM_OneNarration_Tool(benchmark::State& state) {
  std::string error;
  auto record = engine::readJsonFile(ZC_SOURCE_DIR "/mediapacks/0054.json", error);
  auto texts = media::readStoryTexts(ZC_SOURCE_DIR "/mediapacks/texts/0054.json", error);
  std::vector<std::string> problems;
  auto plan = record && texts ? media::planStory(
                                    *record, *texts, [](const std::string&) { return 0.0; }, problems)
                              : std::nullopt;
  if (!plan) {
    state.SkipWithError("0054 cannot be planned");
    return;
  }
  for (auto _ : state) {
    benchsupport::ScratchDir scratch(fs::temp_directory_path());
    error = media::makeNarration("0054", plan->narrations.front(), scratch.path() / "n.mp3", scratch.path() / "n.srt");
    if (!error.empty()) state.SkipWithError(error.c_str());
  }
  state.counters["cues"] = double(plan->narrations.front().cues.size());
}
BENCHMARK(BM_OneNarration_Tool)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Peer: the command-line programs speaking the same cues one process each
// into WAV files, and lame encoding their length of audio at -V 9.
void BM_OneNarration_PeerEspeakAndLame(benchmark::State& state) {
  std::string error;
  auto texts = engine::readJsonFile(ZC_SOURCE_DIR "/mediapacks/texts/0054.json", error);
  if (!texts) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<std::string> cues{"El baile de las nubes"};
  for (const auto& page : (*texts)["pages"])
    for (const auto& line : page["es"]) cues.push_back(line.get<std::string>());
  for (auto _ : state) {
    benchsupport::ScratchDir scratch(fs::temp_directory_path());
    std::vector<float> all;
    for (size_t i = 0; i < cues.size(); ++i) {
      const std::string wav = (scratch.path() / (std::to_string(i) + ".wav")).string();
      if (benchsupport::run({"espeak-ng", "-v", "es-419", "-s", "140", "-w", wav, cues[i]}) != 0) {
        state.SkipWithError("espeak-ng failed");
        break;
      }
      std::ifstream in(wav, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), {});
      if (auto speech = media::parseWav(bytes, error)) {
        for (int16_t s : speech->samples) all.push_back(float(s) / 32768.f);
        all.insert(all.end(), 9922, 0.f);  // the gap between cues
      }
    }
    const std::string joined = (scratch.path() / "all.wav").string();
    assetgen::writeWav(joined, all, 22050);
    if (benchsupport::run({"lame", "--silent", "-V", "9", "-m", "m", joined, (scratch.path() / "all.mp3").string()}) !=
        0)
      state.SkipWithError("lame failed");
  }
  state.counters["cues"] = double(cues.size());
}
BENCHMARK(BM_OneNarration_PeerEspeakAndLame)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
