#pragma once

#include <functional>
#include <string>
#include <vector>

// The mail sender as a program: its application and windows for the
// arguments ([number of pictures]), then the message loop until it ends.
// `once_running` is called once the loop runs, as a click would come.
void RunMailerProgram(const std::vector<std::string>& arguments, const std::function<void()>& once_running = {});
