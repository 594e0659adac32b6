#pragma once

#include <exception>
#include <functional>
#include <string>

namespace pdf_testing {

// Runs the call and answers the message of the exception of kind E it
// raised, or says what happened instead.
template <class E>
std::string MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const E& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return std::string("wrong exception: ") + e.what();
  }
  return "nothing raised";
}

}  // namespace pdf_testing
