// The quarn executable: parses the command line and hands over to the app.
#include <CLI/CLI.hpp>
#include <cstdio>

int main(int argc, char** argv) {
    CLI::App cli{"quarn"};
    bool headless = false;
    int frames = 600;
    cli.add_flag("--headless", headless, "Run without a display");
    cli.add_option("--frames", frames, "Frames to run headless before exiting");
    CLI11_PARSE(cli, argc, argv);
    std::printf("quarn: %s for %d frames\n", headless ? "headless" : "windowed", frames);
    return 0;
}
