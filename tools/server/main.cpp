// quarn-server: runs the local stand-in servers until SIGINT or SIGTERM.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/server/QuarnServer.h"
#include "tools/server/ServerCommandLine.h"

namespace {

using Quarn::Tools::QuarnServer;

// Shell-sourceable KEY=VALUE lines; written to a temporary name first so that a reader never
// sees half a file.
bool WritePortsFile(const std::string& path, const QuarnServer& server) {
    const std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream before the rename, so the data has left the stream's
        // buffer when the file takes its final name.
        std::ofstream out(temporary, std::ios::trunc);
        const auto& host = server.BaseUrl();
        out << "QUARN_SERVER_PID=" << ::getpid() << '\n'
            << "QUARN_SERVER_HOST=" << server.Settings().host << '\n'
            << "QUARN_SERVER_HTTP_PORT=" << server.HttpPort() << '\n'
            << "QUARN_SERVER_NTP_PORT=" << server.NtpPort() << '\n'
            << "QUARN_SERVER_URL=" << host << '\n'
            << "QUARN_CONFIG_URL=" << host << "/server.config" << '\n'
            << "QUARN_TIME_URL=" << host << "/api/Time/current/zone?timeZone=UTC" << '\n';
        if (!out) {
            return false;
        }
    }
    // Both names share a directory, so the rename replaces an older ports file in one step. The
    // error_code overload turns a failure into a false return instead of an exception.
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    Quarn::Tools::ServerSettings settings;
    settings.databasePath = Quarn::Tools::ServerSettings::DefaultDatabasePath();
    Quarn::Tools::ServerCommandLine commandLine(settings);
    CLI::App app{"quarn-server: local configuration host, game server and time servers"};
    commandLine.Register(app);
    try {
        app.parse(argc, argv);
        commandLine.Apply();
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help; exit() prints the fitting text and returns 0 for help,
        // nonzero for a real parse error.
        return app.exit(e);
    }

    // SQLite's ":memory:" names no file, so it needs no directory. A bare file name such as "a.db"
    // has an empty parent path; the error is dropped, so that does not end the program.
    if (settings.databasePath != ":memory:") {
        std::error_code error;
        std::filesystem::create_directories(
            std::filesystem::path(settings.databasePath).parent_path(), error);
    }

    // Block the stop signals in every thread (the server's threads inherit the mask), then wait
    // for them here.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // This must precede the server's start: a thread created earlier would leave the signals
    // unblocked, and their default action would end the process without Stop().
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QuarnServer server(settings);
    try {
        server.Start();
    } catch (const std::exception& e) {
        std::cerr << "quarn-server: cannot start: " << e.what() << '\n';
        return 1;
    }

    const std::string ntp =
        server.NtpPort() > 0 ? settings.host + ":" + std::to_string(server.NtpPort()) : "off";
    std::cout << "quarn-server: http=" << settings.host << ':' << server.HttpPort()
              << " ntp=" << ntp << std::endl;
    // The file is written only after Start() has succeeded, so its appearance tells a waiting
    // script that the server is up.
    if (!commandLine.PortsFile().empty() && !WritePortsFile(commandLine.PortsFile(), server)) {
        std::cerr << "quarn-server: cannot write the ports file " << commandLine.PortsFile()
                  << '\n';
        server.Stop();
        return 1;
    }

    int received = 0;
    // A signal that arrived during startup stays pending while blocked, so sigwait returns at once
    // instead of losing it.
    sigwait(&stopSignals, &received);
    std::cerr << "quarn-server: stopping\n";
    server.Stop();
    if (!commandLine.PortsFile().empty()) {
        std::error_code error;
        std::filesystem::remove(commandLine.PortsFile(), error);
    }
    return 0;
}
