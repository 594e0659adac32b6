#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/exceptions.h"
#include "platform/core/string_list.h"
#include "platform/messages/component.h"

// Misuse of the SMTP component: a command while another runs, without a
// connection, or with an argument that would break the dialogue.
class SmtpException : public Exception {
 public:
  using Exception::Exception;
};

enum TSmtpState {
  smtpReady,
  smtpDnsLookup,
  smtpConnecting,
  smtpConnected,
  smtpInternalReady,
  smtpWaitingBanner,
  smtpWaitingResponse,
  smtpAbort
};

// The numbers OnRequestDone reports.
enum TSmtpRequest {
  smtpConnect = 0,
  smtpHelo = 1,
  smtpMailFrom = 2,
  smtpVrfy = 3,
  smtpRcptTo = 4,
  smtpData = 5,
  smtpQuit = 6,
  smtpRset = 7,
  smtpOpen = 8,
  smtpMail = 9,
  smtpEhlo = 10,
  smtpAuth = 11
};

enum TSmtpAuthType { smtpAuthNone, smtpAuthPlain, smtpAuthLogin, smtpAuthCramMD5 };
enum TSmtpContentType { smtpHTML, smtpPlainText };

using TSmtpDisplay = std::function<void(TObject* Sender, const std::string& Msg)>;
using TSmtpRequestDone = std::function<void(TObject* Sender, TSmtpRequest RqType, uint16_t ErrorCode)>;
using TSmtpSessionEvent = std::function<void(TObject* Sender, uint16_t Error)>;
// A handler may rewrite the header line in place.
using TSmtpHeaderLineEvent = std::function<void(TObject* Sender, std::string& Msg)>;
using TSmtpProcessHeaderEvent = std::function<void(TObject* Sender, TStrings& HdrLines)>;
// Body line number LineNum (from 1); More := false when there is none.
using TSmtpGetDataEvent = std::function<void(TObject* Sender, int LineNum, std::string& MsgLine, bool& More)>;
using TSmtpAttachmentContentType =
    std::function<void(TObject* Sender, int FileNumber, std::string& FileName, std::string& ContentType)>;
using TSmtpAttachHeader =
    std::function<void(TObject* Sender, int FileNumber, const std::string& FileName, TStrings& HdrLines)>;
