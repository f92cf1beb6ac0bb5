/*
 * Decides which archive entries may be unpacked, and runs the unpacking under those rules. Each
 * rule set carries a refuse function that sees one entry path at a time and answers with an empty
 * string to accept it or with the reason for keeping it out. unpackArchive passes such a set to
 * extractTar, together with a hook for the files that land. The name tests look at text alone and
 * do not touch the disk.
 */
#include "services/archive_rules.hpp"

#include "engine/io/files.hpp"
#include "services/table_ops.hpp"

namespace zorpi {

namespace {

bool endsWith(std::string_view s, std::string_view tail) {
  // The length test comes first: size() is unsigned, so the subtraction would wrap for a tail
  // longer than the name.
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool isPicture(std::string_view name) { return endsWith(name, ".jpg") || endsWith(name, ".png"); }

}  // namespace

bool isStoryFolderName(std::string_view name) {
  return name.size() == 7 && name.substr(0, 3) == "img" && isStoryId(std::string(name.substr(3)));
}

bool isPlainMediaName(std::string_view name) {
  // Refusing a leading dot also rules out "." and ".."; the character test below lets no slash
  // through.
  if (name.empty() || name.size() > 255 || name[0] == '.') return false;
  for (char c : name) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

engine::TarEntryRules catalogueArchiveRules(const std::string& catalogueFile) {
  engine::TarEntryRules rules;
  rules.required = {catalogueFile};
  // The file name is captured by value because the rules outlive this call.
  rules.refuse = [catalogueFile](const std::filesystem::path& entry, bool isDirectory) -> std::string {
    const std::string path = entry.generic_string();
    const auto slash = path.find('/');
    if (slash == std::string::npos) {
      if (isDirectory) return isStoryFolderName(path) ? "" : "not a story folder";
      if (path == catalogueFile) return {};
      if (endsWith(path, ".conf") && path.size() > 5 && isPlainMediaName(path)) return {};
      return "not a catalogue file or a story record";
    }
    // The split is at the first slash: "img0012/low-a.jpg" gives the folder "img0012" and the name
    // "low-a.jpg", and any further slash stays in the name, where the next test finds it.
    const std::string folder = path.substr(0, slash), name = path.substr(slash + 1);
    if (!isStoryFolderName(folder)) return "not inside a story folder";
    if (isDirectory || name.find('/') != std::string::npos) return "a folder inside a story folder";
    if (name.rfind("low-", 0) == 0 && isPicture(name) && isPlainMediaName(name)) return {};
    return "not a cover picture";
  };
  return rules;
}

engine::TarEntryRules pictureArchiveRules() {
  engine::TarEntryRules rules;
  rules.refuse = [](const std::filesystem::path& entry, bool isDirectory) -> std::string {
    const std::string name = entry.generic_string();
    if (isDirectory || name.find('/') != std::string::npos) return "a folder in a picture archive";
    if (!isPlainMediaName(name) || !(isPicture(name) || endsWith(name, ".srt")))
      return "not a picture or a subtitle file";
    return {};
  };
  return rules;
}

engine::TarResult unpackArchive(engine::Files& files, const std::filesystem::path& archive,
                                const std::filesystem::path& target, engine::TarEntryRules rules) {
  engine::TarOptions options;
  options.rules = std::move(rules);
  options.onFile = [&files](const std::filesystem::path& f) { files.excludeFromBackup(f); };
  return engine::extractTar(archive, target, options);
}

}  // namespace zorpi
