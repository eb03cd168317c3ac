// A stand-in of the render helper that speaks its line protocol and misbehaves on purpose, so the launcher's
// supervision can be driven through every way a helper goes wrong. Started as "<program> --render-helper <mode>
// [exit code]"; the well-behaved mode draws placeholder pictures for every job it is given.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

namespace {

void say(const std::string& line)
{
    std::cout << line << '\n' << std::flush;
}

void hello(int renderer = 8)
{
    say(R"({"hello":{"protocol":1,"renderer":)" + std::to_string(renderer) +
        R"(,"adapter":"stand-in","backend":"none"}})");
}

// The value of a member of the job line: a number's digits, or a string with its escapes resolved.
std::string member(const std::string& line, std::string_view name)
{
    std::string key = "\"" + std::string(name) + "\":";
    auto at = line.find(key);
    if (at == std::string::npos)
        return {};
    at += key.size();
    std::string value;
    if (line[at] != '"') {
        while (at < line.size() && line[at] >= '0' && line[at] <= '9')
            value += line[at++];
        return value;
    }
    for (++at; at < line.size() && line[at] != '"'; ++at) {
        if (line[at] == '\\')
            ++at;
        value += line[at];
    }
    return value;
}

void wait_for_end_of_input()
{
    std::string line;
    while (std::getline(std::cin, line)) {
    }
}

void draw(const std::string& job_line)
{
    std::string job = member(job_line, "job");
    std::string out = member(job_line, "out");
    say(R"({"job":)" + job + R"(,"stage":"map","frac":0.5})");
    say(R"({"job":)" + job + R"(,"plan":{"stills":[{"id":"start","kind":"start"}],"poster":"start"}})");
    std::ofstream(out + "/start.jpg") << "full";
    std::ofstream(out + "/start.thumb.jpg") << "thumb";
    say(R"({"job":)" + job + R"(,"still":"start"})");
    say(R"({"job":)" + job + R"(,"done":true})");
}

} // namespace

int main(int argc, char** argv)
{
    std::string mode = argc > 2 ? argv[2] : "good";
    int code = argc > 3 ? std::atoi(argv[3]) : 1;
    std::string line;
    if (mode == "no-hello") {
        wait_for_end_of_input();
        return 0;
    }
    if (mode == "die-before-hello")
        return code;
    if (mode == "no-device") {
        say(R"({"hello":{"protocol":1,"renderer":8,"error":"no_device","detail":"no adapter"}})");
        wait_for_end_of_input();
        return 0;
    }
    if (mode == "other-version") {
        hello(7);
        wait_for_end_of_input();
        return 0;
    }
    if (mode == "chatty") {
        say("starting up");
        say(R"({"job":99,"stage":"map"})");
    }
    hello();
    while (std::getline(std::cin, line)) {
        std::string job = member(line, "job");
        if (mode == "silent") {
            wait_for_end_of_input();
            return 0;
        }
        if (mode == "crash") {
            say(R"({"job":)" + job + R"(,"stage":"map","frac":0})");
            return code;
        }
        if (mode == "other-job") {
            say(R"({"job":)" + std::to_string(std::stoull(job) + 1) + R"(,"stage":"map"})");
            continue;
        }
        if (mode == "unreadable") {
            say(R"({"job":)" + job + R"(,"failed":"failed","detail":"unreadable job: expected value"})");
            continue;
        }
        if (mode == "no-map") {
            say(R"({"job":)" + job + R"(,"failed":"no_map","detail":"de_missing"})");
            continue;
        }
        if (mode == "incomplete") {
            say(R"({"job":)" + job + R"(,"plan":{"stills":[{"id":"start","kind":"start"}],"poster":"start"}})");
            say(R"({"job":)" + job + R"(,"done":true})");
            continue;
        }
        if (mode == "stuck-frames") {
            // Keeps talking, so silence is never the trouble, but the count never rises.
            say(R"({"job":)" + job +
                R"(,"plan":{"stills":[],"poster":"start","gameplay":{"frames":100,"fps":30,"seconds":4,)"
                R"("cut":{"first":0,"frames":100},"marks":[],"difficulty":"Easy","kills":0}}})");
            for (;;) {
                say(R"({"job":)" + job + R"(,"frames":5})");
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        draw(line);
    }
    return 0;
}
