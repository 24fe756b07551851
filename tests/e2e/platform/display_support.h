#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gio/gio.h>
#include <gtk/gtk.h>

// Helpers for checks that run against a real display (see run-in-session.sh).

// Runs the main loop until `done` holds or the time is up; whether it holds.
inline bool spinUntil(const std::function<bool()>& done, double seconds = 10)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(2000);
    }
    return true;
}

inline void spinFor(double seconds)
{
    spinUntil([] { return false; }, seconds);
}

// The output of a shell command (xdotool, xprop). The main loop keeps running meanwhile, so the
// application answers the input the command makes as it comes.
inline std::string shell(const std::string& command)
{
    gdk_display_flush(gdk_display_get_default());
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    GSubprocess* process = g_subprocess_newv(argv, G_SUBPROCESS_FLAGS_STDOUT_PIPE, nullptr);
    if (!process) return {};
    bool done = false;
    std::string output;
    struct Answer {
        bool* done;
        std::string* output;
    } answer{&done, &output};
    g_subprocess_communicate_utf8_async(
        process, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* reply = static_cast<Answer*>(data);
            gchar* out = nullptr;
            if (g_subprocess_communicate_utf8_finish(G_SUBPROCESS(source), result, &out, nullptr, nullptr) && out) {
                *reply->output = out;
            }
            g_free(out);
            *reply->done = true;
        },
        &answer);
    spinUntil([&] { return done; }, 60);
    g_object_unref(process);
    return output;
}

// A folder of test files, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/amber-platform-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path write(const std::string& name, const std::string& text) const
    {
        const auto file = path_ / name;
        std::ofstream(file) << text;
        return file;
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string fileURL(const std::filesystem::path& file)
{
    gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
    std::string url = uri;
    g_free(uri);
    return url;
}
