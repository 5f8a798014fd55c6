/*
 * Exercises http_get and http_download against the local host, which serves each path's content
 * under an optional JSON rule. Every case goes through both the in-memory get and the streamed
 * download, with the same cap, and both must give the same message and byte count. Request counts
 * come from the host's log, which SetUp clears, and a short receive timeout from
 * LocalHost::endpoint lets a stalled answer fail within seconds.
 */
#include "update/http/http_request.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>

#include "local_host.h"
#include "support/temp_folder.h"

namespace nesk::update {
namespace {

using testing::LocalHost;

class HttpRequest : public ::testing::Test {
 protected:
  // A missing or untrusted host skips the test rather than failing it; clearing the log makes each
  // test count only its own requests.
  void SetUp() override {
    std::string reason;
    host_ = LocalHost::get(&reason);
    if (!host_) GTEST_SKIP() << reason;
    host_->clear_requests();
  }
  const LocalHost* host_ = nullptr;
};

struct Outcome {
  std::string message;  // empty: success
  std::vector<std::string> causes;
  std::uint64_t bytes = 0;
};

// The body size is recorded even when the call fails.
Outcome get(const UpdateEndpoint& endpoint, const std::string& path, std::uint64_t cap) {
  std::string body;
  const core::Status got = http_get(endpoint, path, cap, body);
  if (!got) return {got.error().message, got.error().causes, body.size()};
  return {"", {}, body.size()};
}

// Bytes are counted from the file on disk after the handle is closed, so a failure reports what
// was really written, and on success the returned count must equal the file size.
Outcome download(const UpdateEndpoint& endpoint, const std::string& path, std::uint64_t cap) {
  nesk::testing::TempFolder folder;
  const auto file_path = folder / L"body.bin";
  HANDLE file = CreateFileW(file_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  Sha256 hash;
  const auto got = http_download(endpoint, path, cap, hash, file);
  CloseHandle(file);
  const std::uint64_t written = nesk::testing::read_bytes(file_path).size();
  if (!got) return {got.error().message, got.error().causes, written};
  EXPECT_EQ(got.value(), written);
  return {"", {}, got.value()};
}

TEST_F(HttpRequest, HostileAnswers) {
  const UpdateEndpoint endpoint = host_->endpoint();
  const std::string body(8192, 'x');
  // Expected results show that a declared length above the cap is not refused by itself and a body
  // cut short is not an error here: only the bytes actually received count, e.g. 5 and 100.
  struct Case {
    const char* name;
    std::string content;      // served at the path
    std::string rule;         // empty: none
    std::uint64_t cap;
    const char* message;      // expected outermost message; empty: success
    std::uint64_t bytes;      // body bytes received or written, on success
  } cases[] = {
      {"redirect", "moved", R"({"status": 301, "location": "/http/elsewhere.bin"})", 8192, "CDN HTTP 301", 0},
      {"missing", "", "", 8192, "CDN HTTP 404", 0},
      {"at the cap", body, "", 8192, "", 8192},
      {"one byte over", body + "y", "", 8192, "download exceeds the expected size", 0},
      {"over the cap, no length", std::string(70000, 'z'), R"({"length": null})", 65536,
       "download exceeds the expected size", 0},
      {"over the cap, with length", std::string(70000, 'z'), "", 65536, "download exceeds the expected size", 0},
      {"huge declared length", "short", R"({"length": 999999999999})", 8192, "", 5},
      {"cut short", body, R"({"cut": 100})", 8192, "", 100},
      {"empty", "", R"({"length": 0})", 8192, "", 0},
  };
  int index = 0;
  for (const Case& c : cases) {
    const std::string path = "/http/case" + std::to_string(index++) + ".bin";
    // A case with neither content nor rule has its path removed, so the host answers 404.
    if (c.rule.empty() && c.content.empty()) {
      host_->remove(path);
    } else {
      host_->serve(path, c.content);
      if (!c.rule.empty()) host_->rule(path, c.rule);
    }
    for (const bool streamed : {false, true}) {
      const Outcome outcome = streamed ? download(endpoint, path, c.cap) : get(endpoint, path, c.cap);
      EXPECT_EQ(outcome.message, c.message) << c.name << (streamed ? " (download)" : " (get)");
      if (std::string(c.message).empty()) {
        EXPECT_EQ(outcome.bytes, c.bytes) << c.name << (streamed ? " (download)" : " (get)");
      }
    }
  }
  // A redirect is reported, never followed.
  for (const std::string& request : host_->requests()) EXPECT_NE(request, "/http/elsewhere.bin");
  // Each case is requested exactly twice, once per mode, so a followed redirect would add requests
  // beyond this count.
  EXPECT_EQ(host_->requests().size(), 2 * std::size(cases));
}

// The host sends part of the body and then stalls; with the endpoint's 1000 ms receive timeout,
// the get must fail with one of the two OS error codes checked below and finish in under 3.5 s.
TEST_F(HttpRequest, StallEndsWithTheReceiveTimeOut) {
  host_->serve("/http/stall.bin", std::string(1000, 's'));
  host_->rule("/http/stall.bin", R"({"cut": 10, "stall": 4})");
  const auto start = std::chrono::steady_clock::now();
  const Outcome outcome = get(host_->endpoint(), "/http/stall.bin", 8192);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const bool timed_out = outcome.message.find("(os error 10060)") != std::string::npos ||
                         outcome.message.find("(os error 12002)") != std::string::npos;
  EXPECT_TRUE(timed_out) << outcome.message;
  EXPECT_LT(seconds, 3.5);
}

// Both the host's second port and a port with no listener must fail at connect with a single
// OS-error cause, and no request may reach the host's log.
TEST_F(HttpRequest, UnreachableHostsFailAtConnect) {
  UpdateEndpoint untrusted = host_->endpoint();
  untrusted.port = host_->untrusted_port();
  UpdateEndpoint refused = host_->endpoint();
  refused.port = testing::refused_port();
  for (const UpdateEndpoint& endpoint : {untrusted, refused}) {
    std::string body;
    const core::Status got = http_get(endpoint, "/http/any.bin", 8192, body);
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message, "connect to localhost");
    ASSERT_EQ(got.error().causes.size(), 1u);
    EXPECT_NE(got.error().causes[0].find("(os error "), std::string::npos);
  }
  EXPECT_EQ(host_->requests().size(), 0u);
}

}  // namespace
}  // namespace nesk::update
