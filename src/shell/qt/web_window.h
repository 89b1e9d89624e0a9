#pragma once
// One of the app's three top-level windows: a web view (the window itself),
// its page on the shared profile, and the page's channel to the host.
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>

#include "lib/app_config.h"
#include "shell/qt/bridge_object.h"

class QWebChannel;
class QWebEngineProfile;

namespace kavio::shell {

// Keeps the page inside the app: navigation elsewhere and new windows are
// refused; camera, microphone and screen are granted to the app's own origin only.
class AppPage : public QWebEnginePage {
  Q_OBJECT
 public:
  AppPage(QWebEngineProfile* profile, QUrl appOrigin, QObject* parent);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                const QString& source) override;

 private:
  void onPermissionRequested(const QUrl& origin, Feature feature);
  bool isAppUrl(const QUrl& url) const;

  QUrl appOrigin_;
};

class WebWindow : public QWebEngineView {
  Q_OBJECT
 public:
  // `bridgeScript` is the injected bridge (qwebchannel.js + bridge.js); the
  // window's label is prepended here.
  WebWindow(const config::WindowConfig& config, QWebEngineProfile* profile, const QUrl& startUrl,
            const QString& bridgeScript, InvocationRouter router, PacedEventDone pacedDone);
  ~WebWindow() override;

  const QString& label() const { return bridge_->label(); }
  BridgeObject* bridge() const { return bridge_; }
  const config::WindowConfig& config() const { return config_; }

 signals:
  void pageReloaded(const QString& label);
  // The page's renderer crashed or was killed; the window loads the page
  // again right after this signal has been handled.
  void pageLost(const QString& label);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void onRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status);

  config::WindowConfig config_;
  QUrl startUrl_;
  AppPage* page_;
  QWebChannel* channel_;
  BridgeObject* bridge_;
};

}  // namespace kavio::shell
