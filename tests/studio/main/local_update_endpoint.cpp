// Linked into a second build of nesk-studio.exe for the end-to-end test of the update card: its
// definition stands in for the shipped one of the updater library, so that this build checks
// and downloads from the local test host (port read from the running host when first asked).
#include "local_host.h"
#include "update/update_endpoint.h"

namespace nesk::update {

const UpdateEndpoint& shipped_endpoint() {
  static const UpdateEndpoint endpoint = [] {
    if (const testing::LocalHost* host = testing::LocalHost::get()) return host->endpoint();
    return UpdateEndpoint{"localhost", testing::refused_port(), "", HttpTimeouts{}};
  }();
  return endpoint;
}

}  // namespace nesk::update
