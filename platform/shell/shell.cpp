#include "platform/shell/shell.h"

#include <sys/stat.h>

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/messages/event_loop.h"
#include "platform/messages/pumped_wait.h"
#include "platform/shell/shell_recorder.h"
#include "platform/shell/wave_player.h"
#include "resources/wave_sounds.h"

namespace {

namespace fs = std::filesystem;

QString Q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

bool IsWebAddress(const std::string& target) {
  const QString text = Q(target);
  return text.startsWith("http://", Qt::CaseInsensitive) || text.startsWith("https://", Qt::CaseInsensitive);
}

// Made from the path's exact bytes: a name that is not valid UTF-8 would
// lose them on the way through a QString.
QUrl LocalFileUrl(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  const std::string full = error ? path : absolute.lexically_normal().string();
  return QUrl::fromEncoded("file://" + QByteArray::fromStdString(full).toPercentEncoding("/"), QUrl::StrictMode);
}

// The desktop's opener runs the viewer it finds and ends with it, or soon
// ends with a failure when it finds none: a local document counts as opened
// unless the opener fails within its first seconds.
constexpr int kOpenerVerdictMs = 3000;

bool OpenLocalFile(const std::string& path) {
  auto* opener = new QProcess;
  opener->setProcessChannelMode(QProcess::ForwardedChannels);  // a viewer's output must not fill a pipe
  auto opened = std::make_shared<std::optional<bool>>();
  QObject::connect(opener, &QProcess::finished, opener, [opener, opened](int code, QProcess::ExitStatus status) {
    *opened = status == QProcess::NormalExit && code == 0;
    opener->deleteLater();
  });
  opener->start("xdg-open", {QString::fromLatin1(LocalFileUrl(path).toEncoded())});
  if (!opener->waitForStarted()) {
    delete opener;
    return false;
  }
  PumpedWait([opened] { return opened->has_value(); }, kOpenerVerdictMs);
  return opened->value_or(true);
}

}  // namespace

bool OpenDocument(const std::string& target) {
  if (const auto& recorder = ShellRecorder()) {
    recorder({TShellAction::OpenDocument, target, {}, {}});
    return true;
  }
  EnsureEventLoop();
  if (IsWebAddress(target)) {
    const QUrl url(Q(target), QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
  }
  struct stat file;
  return stat(target.c_str(), &file) == 0 && OpenLocalFile(target);
}

std::shared_ptr<TStartedProgram> StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                                              const std::string& folder) {
  if (const auto& recorder = ShellRecorder()) {
    recorder({TShellAction::StartProgram, program, arguments, folder});
    return std::make_shared<TStartedProgram>(0);
  }
  EnsureEventLoop();  // which watches it
  QStringList list;
  for (const std::string& argument : arguments) list << Q(argument);
  qint64 process_id = 0;
  if (!QProcess::startDetached(Q(program), list, Q(folder), &process_id)) return nullptr;
  return std::make_shared<TStartedProgram>(static_cast<long>(process_id));
}

bool PlayWaveSound(const std::string& name) {
  const std::string_view sound = WaveSound(name);
  if (sound.empty()) return false;
  if (const auto& recorder = ShellRecorder()) {
    recorder({TShellAction::PlaySound, name, {}, {}});
    return true;
  }
  EnsureEventLoop();
  WavePlayer::Instance().Play(sound);
  return true;
}
