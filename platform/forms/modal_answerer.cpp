/*
 * Keeps one process-wide answerer in a function-local static; installing swaps it in and returns
 * the previous one.
 */
#include "platform/forms/modal_answerer.h"

namespace {

TModalAnswerer& Installed() {
  static TModalAnswerer answerer;
  return answerer;
}

}  // namespace

TModalAnswerer SetModalAnswerer(TModalAnswerer answerer) {
  std::swap(Installed(), answerer);
  return answerer;
}

const TModalAnswerer& ModalAnswerer() { return Installed(); }
