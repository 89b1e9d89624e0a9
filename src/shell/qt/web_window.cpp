#include "shell/qt/web_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <cstdio>

namespace kavio::shell {

AppPage::AppPage(QWebEngineProfile* profile, QUrl appOrigin, QObject* parent)
    : QWebEnginePage(profile, parent), appOrigin_(std::move(appOrigin)) {
  connect(this, &QWebEnginePage::featurePermissionRequested, this, &AppPage::onPermissionRequested);
}

bool AppPage::isAppUrl(const QUrl& url) const {
  return url.scheme() == appOrigin_.scheme() && url.host() == appOrigin_.host() && url.port() == appOrigin_.port();
}

bool AppPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
  // Links to the web are handed to the system browser by the bridge; anything
  // that still tries to load elsewhere, the page itself or a frame inside
  // it, is refused: a frame with a remote page could phish in the app's window.
  return isAppUrl(url);
}

QWebEnginePage* AppPage::createWindow(WebWindowType) { return nullptr; }

void AppPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                       const QString& source) {
  // The front end reports its failures to the console; keep them visible to
  // whoever runs the app from a terminal, and to the tests.
  if (level == ErrorMessageLevel || qEnvironmentVariableIsSet("KAVIO_CONSOLE")) {
    std::fprintf(stderr, "[page] %s (%s:%d)\n", qPrintable(message), qPrintable(source), line);
  }
}

void AppPage::onPermissionRequested(const QUrl& origin, Feature feature) {
  const bool media = feature == MediaAudioCapture || feature == MediaVideoCapture ||
                     feature == MediaAudioVideoCapture || feature == DesktopVideoCapture ||
                     feature == DesktopAudioVideoCapture;
  const bool granted = media && isAppUrl(origin);
  setFeaturePermission(origin, feature, granted ? PermissionGrantedByUser : PermissionDeniedByUser);
}

WebWindow::WebWindow(const config::WindowConfig& config, QWebEngineProfile* profile, const QUrl& startUrl,
                     const QString& bridgeScript, InvocationRouter router, PacedEventDone pacedDone)
    : config_(config), startUrl_(startUrl) {
  const QString label = QString::fromUtf8(config.label.data(), qsizetype(config.label.size()));
  setObjectName(label);
  setWindowTitle(QString::fromUtf8(config.title.data(), qsizetype(config.title.size())));

  Qt::WindowFlags flags = Qt::Window;
  if (!config.decorations) flags |= Qt::FramelessWindowHint;
  if (config.alwaysOnTop) flags |= Qt::WindowStaysOnTopHint;
  // Tool windows stay out of the taskbar and the window switcher.
  if (config.skipTaskbar) flags |= Qt::Tool;
  setWindowFlags(flags);
  if (config.transparent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
  }

  QUrl origin;
  origin.setScheme(startUrl.scheme());
  origin.setHost(startUrl.host());
  origin.setPort(startUrl.port());
  page_ = new AppPage(profile, origin, this);
  if (config.transparent) page_->setBackgroundColor(Qt::transparent);

  bridge_ = new BridgeObject(label, std::move(router), std::move(pacedDone), this);
  channel_ = new QWebChannel(this);
  channel_->registerObject(QStringLiteral("kavioHost"), bridge_);
  page_->setWebChannel(channel_);

  QWebEngineScript script;
  script.setName(QStringLiteral("kavio-bridge"));
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  const QString labelJson = QString::fromStdString(Json(label.toStdString()).dump());
  script.setSourceCode(QStringLiteral("(function(){const __KAVIO_WINDOW_LABEL__=") + labelJson + QStringLiteral(";\n") +
                       bridgeScript + QStringLiteral("\n})();"));
  page_->scripts().insert(script);

  setPage(page_);
  connect(page_, &QWebEnginePage::loadStarted, this, [this] { emit pageReloaded(this->label()); });
  connect(page_, &QWebEnginePage::renderProcessTerminated, this, &WebWindow::onRenderProcessTerminated);

  resize(config.innerSize.width, config.innerSize.height);
  if (config.minimumSize) setMinimumSize(config.minimumSize->width, config.minimumSize->height);
  if (!config.resizable) setFixedSize(config.innerSize.width, config.innerSize.height);
  if (config.centered) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      move(area.x() + (area.width() - config.innerSize.width) / 2, area.y() + (area.height() - config.innerSize.height) / 2);
    }
  }
  page_->load(startUrl);
}

WebWindow::~WebWindow() {
  // The page must go before the profile it was made on; the profile outlives
  // every window (it is parented to the shell).
  setPage(nullptr);
  delete page_;
}

void WebWindow::onRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status) {
  if (status == QWebEnginePage::NormalTerminationStatus) return;
  emit pageLost(label());
  // A dead page leaves a blank window whose buttons do nothing; a fresh one
  // starts idle and puts the windows back in order. Queued: the engine is
  // still delivering the termination.
  QTimer::singleShot(0, page_, [this] { page_->load(startUrl_); });
}

void WebWindow::closeEvent(QCloseEvent* event) {
  // Closing a window hides it: the app lives on in the tray and the floating
  // windows until the user quits.
  event->ignore();
  hide();
}

}  // namespace kavio::shell
