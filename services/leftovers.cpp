/*
 * Sweeps the documents directory, the temporary directory and the story folders through
 * engine::sweepLeftovers, adding up entries and bytes, and logs the totals if anything was
 * removed.
 */
#include "services/leftovers.hpp"

#include <filesystem>

#include "engine/io/files.hpp"
#include "engine/io/log.hpp"
#include "services/archive_rules.hpp"
#include "state/app_context.hpp"

namespace zorpi {

engine::SweepResult sweepAppLeftovers(AppContext& ctx) {
  engine::SweepResult total;
  auto add = [&total](const std::filesystem::path& dir) {
    engine::SweepResult r = engine::sweepLeftovers(dir);
    total.entries += r.entries;
    total.bytes += r.bytes;
  };
  const auto& docs = ctx.files.dir(engine::BaseDir::Documents);
  add(docs);
  add(ctx.files.dir(engine::BaseDir::Temporary));
  // Story folders only as real folders: a link could lead anywhere.
  std::error_code ec;
  // If the directory cannot be opened, the error-code form yields an empty range and the loop does
  // nothing. is_directory follows links, hence the separate symlink test.
  for (const auto& entry : std::filesystem::directory_iterator(docs, ec)) {
    const std::string name = entry.path().filename().string();
    if (isStoryFolderName(name) && entry.is_directory(ec) && !entry.is_symlink(ec)) add(entry.path());
  }
  if (total.entries > 0)
    engine::logLine("start: removed " + std::to_string(total.entries) + " leftovers of earlier runs (" +
                    std::to_string(total.bytes) + " bytes)");
  return total;
}

}  // namespace zorpi
