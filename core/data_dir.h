#pragma once

#include <filesystem>

namespace nesk::core {

// Where all state files live: "data" beside the executable when "portable.flag" lies there,
// else "tavrin.nesk" in the user's local application-data folder. Computed afresh at each call;
// never creates the folder.
std::filesystem::path data_dir();

// The same rule for a given executable folder.
std::filesystem::path data_dir_for(const std::filesystem::path& executable_folder);

}  // namespace nesk::core
