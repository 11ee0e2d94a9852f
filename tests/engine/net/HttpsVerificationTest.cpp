/*
 * Starts a TLS server on loopback with a throwaway self-signed certificate and checks that a
 * request from HttpClient fails without reaching the handler. The openssl command makes the
 * certificate first, then the server listens on its own thread while the test drives the client to
 * completion. The error has to mention the certificate, so a failure for another reason does not
 * pass.
 */
#include "engine/net/HttpClient.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace wn {
namespace {

// Runs a program to completion without a shell; true when it exits with 0.
bool run(std::vector<std::string> args) {
    // The pointers reach into args, which is taken by value and so outlives the spawn; the list
    // must end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    // No child exists when the spawn itself fails, so there is nothing to wait for.
    if (rc != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(HttpsVerification, ASelfSignedServerIsRefusedBeforeAnyRequest) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("wn-tls-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string cert = (dir / "cert.pem").string();
    const std::string key = (dir / "key.pem").string();
    if (!run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
              "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert})) {
        fs::remove_all(dir);
        GTEST_SKIP() << "the openssl command is needed to make a test certificate";
    }

    std::signal(SIGPIPE, SIG_IGN);
    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    int served = 0;
    server.Get("/text", [&](const httplib::Request&, httplib::Response& r) {
        ++served;
        r.set_content("should not be read", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    HttpClient client;
    auto req = client.get("https://127.0.0.1:" + std::to_string(port) + "/text");
    while (!req->isDone()) {
        client.waitForCompletion(std::chrono::milliseconds(50));
        client.poll();
    }
    EXPECT_FALSE(req->ok());
    EXPECT_NE(req->error().find("certificate"), std::string::npos) << req->error();
    EXPECT_EQ(req->text(), "");

    server.stop();
    thread.join();
    // The handler runs on the server's side, so the plain int is read only after the join.
    EXPECT_EQ(served, 0);
    fs::remove_all(dir);
}

} // namespace
} // namespace wn
