/*
 * Drives the converter inside the test process. Each run resets the converter's tables, points its
 * console (and, for scene reads, its mesh file) at temporary files, calls the entry point or the
 * chunk reader, then restores stdout and reads back what was written with "\r\n" turned into "\n".
 * Scratch directories give each test its own folder of inputs and outputs, removed again when the
 * object is destroyed. Results are compared as text, so Windows line ends never change an
 * expectation.
 */
#include "support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/console.h"
#include "run/run.h"

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    static int serial;
    // The random seed, a counter and the object's address keep names apart between runs and
    // instances; remove_all clears any folder left under the same name.
    fs::path p = fs::temp_directory_path() /
                 ("zorvex-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  std::to_string(serial++) + "-" + std::to_string((long long)(uintptr_t)this));
    fs::remove_all(p);
    fs::create_directories(p);
    // generic_string uses forward slashes, matching the "/" of operator/ and the expected console
    // text.
    path = p.generic_string();
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The error_code form keeps the destructor from throwing.
    fs::remove_all(path, ec);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool fileExists(const std::string& path) { return fs::exists(path); }

// Only a '\r' directly followed by '\n' is dropped: "a\r\r\nb" becomes "a\r\nb".
std::string unixLines(std::string text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

RunResult runConverter(const char* arg) {
    if (!arg) return runConverterWith({});
    return runConverterWith({arg});
}

RunResult runConverterWith(const std::vector<std::string>& args) {
    resetConverter();
    FILE* capture = tmpfile();
    consoleOut = capture;
    // argv needs writable char*, so the arguments are copied; the count passed excludes the final
    // nullptr.
    std::vector<std::string> strings = args;
    std::vector<char*> argv;
    char program[] = "zorvex";
    argv.push_back(program);
    for (std::string& s : strings) argv.push_back(&s[0]);
    argv.push_back(nullptr);
    RunResult r;
    r.status = runZorvex((int)argv.size() - 1, argv.data());
    fflush(capture);
    consoleOut = stdout;
    // After the flush, the position is the number of bytes written; resizing to fread's count
    // trims a short read.
    long size = ftell(capture);
    rewind(capture);
    r.console.resize(size > 0 ? size : 0);
    if (size > 0) r.console.resize(fread(&r.console[0], 1, size, capture));
    fclose(capture);
    r.console = unixLines(r.console);
    return r;
}

std::string convertScene(const ScratchDir& dir, const std::string& scene, RunResult* run,
                         const std::string& name) {
    writeFile(dir / (name + ".3ds"), scene);
    RunResult r = runConverter((dir / (name + ".3ds")).c_str());
    if (run) *run = r;
    return unixLines(readFile(dir / (name + ".m3d")));
}

#include <cstring>

#include "project/mappaths.h"
#include "write/meshfile.h"
#include "write/textout.h"
#include "scene/chunks.h"
#include "scene/scene.h"

static std::string drain(FILE* f) {
    fflush(f);
    long size = ftell(f);
    rewind(f);
    std::string s(size > 0 ? size : 0, '\0');
    if (size > 0) s.resize(fread(&s[0], 1, size, f));
    fclose(f);
    return unixLines(s);
}

ReadResult captureCall(void (*fn)(void*), void* context) {
    FILE* console = tmpfile();
    FILE* mesh = tmpfile();
    consoleOut = console;
    meshFile = mesh;
    fn(context);
    // meshFlush runs while meshFile still points at the capture, so buffered text lands in it.
    meshFlush();
    consoleOut = stdout;
    meshFile = nullptr;
    ReadResult r;
    r.console = drain(console);
    r.meshText = drain(mesh);
    return r;
}

ReadResult readScene(const std::string& scene, const std::vector<std::string>& mapDirs) {
    resetConverter();
    memcpy(sceneBuffer, scene.data(), scene.size());
    sceneSize = (int32_t)scene.size();
    return captureOutput([&] {
        for (const std::string& d : mapDirs) addMapPath(d.c_str());
        readChunks(0, sceneSize);
    });
}
