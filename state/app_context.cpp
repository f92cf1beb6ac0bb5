/*
 * Turns a file name into a full path: a leading "/" keeps it unchanged, otherwise the directory
 * for `dir` goes in front.
 */
#include "state/app_context.hpp"

namespace zorpi {

std::string AppContext::pathFor(const std::string& file, engine::BaseDir dir) const {
  if (!file.empty() && file.front() == '/') return file;
  switch (dir) {
    case engine::BaseDir::Documents: return documentsDir + "/" + file;
    case engine::BaseDir::Temporary: return temporaryDir + "/" + file;
    case engine::BaseDir::Resource: break;
  }
  return resourceDir + "/" + file;
}

}  // namespace zorpi
