/*
 * Stands in for the home page's host. A test sets kinds, folder_failure, shell_accepts, resident
 * and post_arrives to decide what the file system, shell and resident answer, then reads calls
 * back to check what was done and in what order. Folders it creates enter kinds as directories, so
 * a later path_kind sees them.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "studio/panel/home/home_host.h"

namespace nesk::studio::panel {

// A host whose world the test sets and whose calls it reads back.
struct RecordingHomeHost final : HomeHost {
  std::map<std::filesystem::path, PathKind> kinds;
  std::optional<core::Error> folder_failure;
  bool shell_accepts = true;
  bool resident = true;
  bool post_arrives = true;

  std::vector<std::string> calls;
  ui::StatusLine line{std::string("earlier")};

  PathKind path_kind(const std::filesystem::path& path) override {
    const auto at = kinds.find(path);
    // A path absent from the map reads as Missing, so a test lists only what exists.
    return at == kinds.end() ? PathKind::Missing : at->second;
  }
  core::Status create_folders(const std::filesystem::path& folder) override {
    calls.push_back("create " + folder.string());
    // On a set failure the folder is recorded in calls but not added to kinds.
    if (folder_failure) return *folder_failure;
    // try_emplace keeps a kind already listed, so creating over a listed File leaves it a File.
    kinds.try_emplace(folder, PathKind::Directory);
    return {};
  }
  bool shell_open(const std::filesystem::path& target) override {
    calls.push_back("open " + target.string());
    return shell_accepts;
  }
  bool resident_running() override { return resident; }
  bool post_to_resident(std::uint32_t message) override {
    calls.push_back("post " + std::to_string(message));
    return resident && post_arrives;
  }
  bool notify_resident(std::uint32_t message) override {
    calls.push_back("notify " + std::to_string(message));
    const bool arrived = resident && post_arrives;
    // Closes only when the request arrives, after recording notify, so calls reads "notify N" then
    // "close"; a lost request leaves the window open.
    if (arrived) close_window();
    return arrived;
  }
  void close_window() override { calls.push_back("close"); }
  ui::StatusLine& status() override { return line; }
};

}  // namespace nesk::studio::panel
