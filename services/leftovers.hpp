#pragma once
#include "engine/io/file_ops.hpp"

namespace zorpi {

struct AppContext;

// Removes what runs that were killed while writing left behind: temporary
// files of atomic writes and staging folders of archives, only by their
// names, and only in the documents and temporary directories and the story
// folders ("img" + story id) of the documents directory. Runs at start,
// before anything is saved, so that no write of this run can be caught.
engine::SweepResult sweepAppLeftovers(AppContext& ctx);

}  // namespace zorpi
