#pragma once

#include <utility>
#include <vector>

#include "platform/forms/modal_answerer.h"

// Installs an answerer for one test, keeps every request it gets, and puts
// the one before back at the end.
class AnswererScope {
 public:
  explicit AnswererScope(std::function<TModalAnswer(const TModalRequest&)> answer) {
    previous_ = SetModalAnswerer([this, answer = std::move(answer)](const TModalRequest& request) {
      requests.push_back(request);
      return answer(request);
    });
  }
  ~AnswererScope() { SetModalAnswerer(std::move(previous_)); }
  std::vector<TModalRequest> requests;

 private:
  TModalAnswerer previous_;
};

inline TModalAnswer Result(int modal_result) {
  TModalAnswer answer;
  answer.modal_result = modal_result;
  return answer;
}
