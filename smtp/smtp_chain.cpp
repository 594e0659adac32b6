/*
 * Open and Mail become a bit set of steps; ChainStep starts the lowest set bit and clears it, and
 * each step's EndRequest calls ChainStep again while chain_hook_ is set, so steps run in bit
 * order. Open with authentication is 1|4|8 = 13: connect, EHLO, then AUTH.
 */
#include "smtp/smtp_client.h"
#include "smtp/smtp_text.h"

// Open and Mail: requests run one after another from each one's end, and
// OnRequestDone reports the chain once.

namespace {

enum TChainStep : unsigned {
  kStepConnect = 1u << 0,
  kStepHelo = 1u << 1,
  kStepEhlo = 1u << 2,
  kStepAuth = 1u << 3,
  kStepVrfy = 1u << 4,
  kStepMailFrom = 1u << 5,
  kStepRcptTo = 1u << 6,
  kStepData = 1u << 7,
  kStepQuit = 1u << 8,
};
constexpr unsigned kLastStep = kStepQuit;

}  // namespace

void TCustomSmtpClient::Open() {
  const unsigned steps = kStepConnect | (auth_type_ == smtpAuthNone ? kStepHelo : kStepEhlo | kStepAuth);
  RunChain(smtpOpen, steps);
}

void TCustomSmtpClient::Mail() { RunChain(smtpMail, kStepMailFrom | kStepRcptTo | kStepData); }

void TCustomSmtpClient::CheckChainArguments(unsigned Steps) const {
  if (Steps & (kStepHelo | kStepEhlo)) GreetingLine("HELO");
  if (Steps & kStepAuth) CheckCredentials();
  if (Steps & kStepVrfy) VrfyLine();
  if (Steps & kStepMailFrom) MailFromLine();
  if (Steps & kStepRcptTo) Recipients();
  if (Steps & kStepData) CheckHeaderValues();
}

// Checks, without connecting, what Open and Mail would send; the HELO check stands for EHLO as
// both use the same sign-on.
void TCustomSmtpClient::CheckMail() const {
  CheckChainArguments(kStepHelo | (auth_type_ == smtpAuthNone ? 0u : static_cast<unsigned>(kStepAuth)) |
                      kStepMailFrom | kStepRcptTo | kStepData);
}

void TCustomSmtpClient::RunChain(TSmtpRequest Kind, unsigned Steps) {
  if (connected_ && (Steps & kStepConnect)) throw SmtpException("SMTP component already connected");
  CheckReady();
  // Everything the chain will send is checked before its first byte goes.
  CheckChainArguments(Steps);
  request_type_ = Kind;
  error_code_ = 0;
  steps_ = Steps;
  current_step_ = 0;
  chain_result_ = 0;
  chain_running_ = true;
  chain_hook_ = true;
  last_response_.clear();
  error_message_.clear();
  try {
    ChainStep();
  } catch (...) {
    chain_running_ = false;
    chain_hook_ = false;
    SetState(smtpReady);
    throw;
  }
}

void TCustomSmtpClient::ChainStep() {
  if (state_ == smtpAbort) {
    steps_ = 0;
    chain_result_ = 426;
    error_code_ = 426;
    error_message_ = "426 Operation aborted.";
  } else if (error_code_ != 0) {
    if (!connected_) {
      // Nothing more can be said on a lost connection: the chain ends with its failure.
      chain_result_ = error_code_;
      steps_ = 0;
    } else if (current_step_ == kStepEhlo) {
      steps_ = kStepHelo;  // an old server: greet it the old way
    } else {
      chain_result_ = error_code_;
      // The first failure's code is kept as the result; a pending QUIT still runs to close the
      // session unless QUIT itself failed.
      steps_ = (steps_ & kStepQuit) && current_step_ != kStepQuit ? static_cast<unsigned>(kStepQuit) : 0u;
    }
  }
  for (unsigned step = kStepConnect; step <= kLastStep; step <<= 1) {
    if (!(steps_ & step)) continue;
    steps_ &= ~step;
    current_step_ = step;
    StartStep(step);
    return;
  }
  chain_hook_ = false;
  // The last step's EndRequest already set request_done_, which would make this EndRequest return
  // at once; with chain_hook_ off it posts OnRequestDone with the chain's result.
  request_done_ = false;
  EndRequest(chain_result_);
}

void TCustomSmtpClient::StartStep(unsigned Step) {
  switch (Step) {
    case kStepConnect: return Connect();
    case kStepHelo: return Helo();
    case kStepEhlo: return Ehlo();
    case kStepAuth: return Auth();
    case kStepVrfy: return Vrfy();
    case kStepMailFrom: return MailFrom();
    case kStepRcptTo: return RcptTo();
    case kStepData: return Data();
    case kStepQuit: return Quit();
  }
}
