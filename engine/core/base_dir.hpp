#pragma once

namespace engine {

// Which directory a file name is relative to.
enum class BaseDir { Documents, Temporary, Resource };

}  // namespace engine
