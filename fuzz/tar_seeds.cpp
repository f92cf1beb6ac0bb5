// Writes the archives the tar fuzz target starts from into the folder given:
// each seed is one byte (the kind of archive and the failing move) followed
// by a tar archive.
#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The type decides which fields count: data is written for a regular file, link for a symbolic
// link, and a directory uses neither.
struct Entry {
  std::string name;
  std::string data;
  int type = AE_IFREG;
  std::string link;
};

std::string tarOf(const std::vector<Entry>& entries, int format) {
  // libarchive writes into this fixed 1 MiB block and does not grow it, so a seed's whole archive,
  // headers and padding included, has to fit.
  std::vector<char> buffer(1 << 20);
  size_t used = 0;
  archive* a = archive_write_new();
  archive_write_set_format(a, format);
  // A last block of 1 byte means the end is not padded up to a full output block, which keeps the
  // seeds small.
  archive_write_set_bytes_in_last_block(a, 1);
  archive_write_open_memory(a, buffer.data(), buffer.size(), &used);
  for (const auto& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.name.c_str());
    archive_entry_set_filetype(entry, static_cast<unsigned>(e.type));
    archive_entry_set_perm(entry, e.type == AE_IFDIR ? 0755 : 0644);
    // The header carries the size, so it is set before the header is written; links and
    // directories get 0 because no data follows them.
    archive_entry_set_size(entry, e.type == AE_IFREG ? static_cast<la_int64_t>(e.data.size()) : 0);
    if (e.type == AE_IFLNK) archive_entry_set_symlink(entry, e.link.c_str());
    archive_write_header(a, entry);
    if (e.type == AE_IFREG) archive_write_data(a, e.data.data(), e.data.size());
    archive_entry_free(entry);
  }
  // Closing writes the end of the archive and brings `used` up to date, so the string can be cut
  // from the buffer only afterwards.
  archive_write_close(a);
  archive_write_free(a);
  return std::string(buffer.data(), used);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  struct Seed {
    const char* name;
    // For "pictures-failing" 1 + 3 * 2 gives 7, which leaves 1 as the remainder by 3, as in
    // "pictures", and 2 as the quotient.
    unsigned char pick;
    std::vector<Entry> entries;
    int format;
  } seeds[] = {
      {"pictures", 1, {{"07.jpg", "new picture"}, {"low-07.jpg", "small"}, {"a.srt", "1\n"}}, ARCHIVE_FORMAT_TAR_USTAR},
      {"pictures-failing", 1 + 3 * 2, {{"07.jpg", "new"}, {"08.jpg", "added"}}, ARCHIVE_FORMAT_TAR_USTAR},
      {"catalogue",
       2,
       {{"zorpiLibrary-v2020", "{}"}, {"0015.conf", "{}"}, {"img0015/", "", AE_IFDIR}, {"img0015/low-01.jpg", "cover"}},
       ARCHIVE_FORMAT_TAR_USTAR},
      {"catalogue-profile", 2, {{"zorpiLibrary-v2020", "{}"}, {"profiles", "evil"}}, ARCHIVE_FORMAT_TAR_PAX_RESTRICTED},
      {"plain-nested", 0, {{"sub/", "", AE_IFDIR}, {"sub/x.jpg", "x"}, {"07.jpg", "y"}}, ARCHIVE_FORMAT_TAR_GNUTAR},
      {"link", 0, {{"link.jpg", "", AE_IFLNK, "../../beside/secret"}}, ARCHIVE_FORMAT_TAR_USTAR},
      {"climbing", 0, {{"../x.jpg", "x"}}, ARCHIVE_FORMAT_TAR_PAX_INTERCHANGE},
  };
  for (const auto& s : seeds) {
    // Binary mode keeps newline bytes in the archive as they are, and truncation replaces an older
    // seed. The folder must exist already, since a stream creates none.
    std::ofstream out(dir + "/" + s.name, std::ios::binary | std::ios::trunc);
    out.put(static_cast<char>(s.pick));
    out << tarOf(s.entries, s.format);
  }
  return 0;
}
