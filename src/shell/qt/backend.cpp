#include "shell/qt/backend.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWindow>
#include <algorithm>
#include <future>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/log.h"
#include "os/desktop.h"
#include "os/memory.h"
#include "os/processes.h"
#include "shell/page_access.h"
#include "shell/qt/bridge.h"
#include "shell/qt/engine_flags.h"
#include "shell/qt/main_window.h"
#include "shell/qt/page.h"
#include "shell/qt/page_scheme.h"
#include "shell/qt/qt_shell.h"
#include "shell/qt/single_instance.h"
#include "shell/qt/text.h"

// The resources live in a static library, whose objects the linker keeps only when used.
static void load_shell_resources() { Q_INIT_RESOURCE(shell); }

namespace corvani::shell::qt {
namespace {

constexpr Log kLog("corvani_lib");

constexpr char kProfileName[] = "corvani";
constexpr char kBridgeName[] = "corvaniBridge";

QIcon application_icon() {
  QIcon icon;
  for (const int size : {16, 32, 64, 128, 256}) {
    icon.addFile(QString(":/corvani/corvani-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

std::expected<QString, std::string> read_resource(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    return std::unexpected(fmt::format("{} is missing", from_qt(name)));
  }
  return QString::fromUtf8(file.readAll());
}

void harden(QWebEngineSettings& settings) {
  using Setting = QWebEngineSettings;
  settings.setAttribute(Setting::LocalStorageEnabled, true);
  settings.setAttribute(Setting::JavascriptCanAccessClipboard, true);
  settings.setAttribute(Setting::JavascriptCanPaste, false);
  settings.setAttribute(Setting::JavascriptCanOpenWindows, false);
  settings.setAttribute(Setting::LocalContentCanAccessRemoteUrls, false);
  settings.setAttribute(Setting::LocalContentCanAccessFileUrls, false);
  settings.setAttribute(Setting::AllowRunningInsecureContent, false);
  settings.setAttribute(Setting::AllowGeolocationOnInsecureOrigins, false);
  settings.setAttribute(Setting::PluginsEnabled, false);
  settings.setAttribute(Setting::PdfViewerEnabled, false);
  settings.setAttribute(Setting::ScreenCaptureEnabled, false);
  settings.setAttribute(Setting::HyperlinkAuditingEnabled, false);
  settings.setAttribute(Setting::DnsPrefetchEnabled, false);
  settings.setAttribute(Setting::FullScreenSupportEnabled, true);
  settings.setAttribute(Setting::NavigateOnDropEnabled, false);
}

// Only what edits text: no reloading, going back or saving the page.
void show_edit_menu(QWebEngineView& view, const QPoint& place) {
  const QWebEngineContextMenuRequest* request = view.lastContextMenuRequest();
  if (!request) {
    return;
  }
  using Action = QWebEnginePage::WebAction;
  std::vector<Action> actions;
  if (request->isContentEditable()) {
    actions = {Action::Undo, Action::Redo,  Action::NoWebAction, Action::Cut,
               Action::Copy, Action::Paste, Action::NoWebAction, Action::SelectAll};
  } else if (!request->selectedText().isEmpty()) {
    actions = {Action::Copy};
  } else {
    return;
  }
  auto* menu = new QMenu(&view);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const Action action : actions) {
    if (action == Action::NoWebAction) {
      menu->addSeparator();
    } else {
      menu->addAction(view.pageAction(action));
    }
  }
  menu->popup(view.mapToGlobal(place));
}

std::pair<QString, QString> as_delivery(const Answer& answer) {
  if (const auto* json = std::get_if<JsonAnswer>(&answer)) {
    return {"answer", to_qt(json->text)};
  }
  if (const auto* bytes = std::get_if<BytesAnswer>(&answer)) {
    const QByteArray raw(bytes->bytes.data(), static_cast<qsizetype>(bytes->bytes.size()));
    return {"bytes", QString::fromLatin1(raw.toBase64())};
  }
  return {"failure", to_qt(write_json(std::get<Failure>(answer).value))};
}

Failure failure(std::string text) { return Failure{Json(boost::json::string(text))}; }

class QtBackend : public Backend {
 public:
  // The desktop is asked for its wish for less motion by a program of its own, whose start costs
  // about as much as the application object: the two are made at once.
  QtBackend(int& argc, char** argv)
      : reduced_motion_(std::async(std::launch::async, os::prefers_reduced_motion)) {
    load_shell_resources();
    register_page_scheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    application_ = std::make_unique<QApplication>(argc, argv);
    // The window goes to the tray and comes back; only an explicit exit ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(application_icon());
  }

  ~QtBackend() override {
    if (outbox_) {
      outbox_->close();
    }
    // The page has to go before its profile.
    shell_.reset();
    window_.reset();
    page_.reset();
    profile_.reset();
    if (restart_) {
      start_again();
    }
  }

  bool claim_single_instance(const Path& folder) override { return instance_.claim(folder); }

  std::expected<int, std::string> run(Configuration configuration, Hooks hooks) override;

 private:
  void make_profile(const Configuration& configuration);
  std::expected<void, std::string> add_bridge_scripts();
  void set_up();
  void on_page_call(const QString& id, const QString& name, const QString& arguments);
  void dispatch(Call call);
  void carry_out(const PageOperation& operation, const std::function<void(Answer)>& resolve);
  void open_link(const QUrl& address);
  void on_window_event(const WindowEvent& event);
  void remember_window();
  void start_again();

  std::future<bool> reduced_motion_;
  std::unique_ptr<QApplication> application_;
  SingleInstance instance_;
  std::unique_ptr<QWebEngineProfile> profile_;
  std::unique_ptr<Page> page_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<QtShell> shell_;
  std::shared_ptr<Outbox> outbox_;
  Configuration configuration_;
  Hooks hooks_;
  bool set_up_ = false;
  bool restart_ = false;
  // The page may call before the window is on the screen; the commands' objects exist only then,
  // and so does the tray, which the page may ask about.
  std::vector<Call> early_calls_;
  std::vector<std::pair<PageOperation, std::function<void(Answer)>>> early_operations_;
};

void QtBackend::make_profile(const Configuration& configuration) {
  if (configuration.web_storage_folder) {
    profile_ = std::make_unique<QWebEngineProfile>(kProfileName);
    profile_->setPersistentStoragePath(path_to_qt(*configuration.web_storage_folder / "storage"));
    profile_->setCachePath(path_to_qt(*configuration.web_storage_folder / "cache"));
  } else {
    profile_ = std::make_unique<QWebEngineProfile>();
  }
  // The page keeps its preferences in local storage and nothing in cookies.
  profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
  profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
  profile_->setSpellCheckEnabled(false);
  harden(*profile_->settings());
  profile_->installUrlSchemeHandler(
      kPageScheme,
      new PageSchemeHandler(configuration.files, configuration.security_policy, profile_.get()));
}

// Both run in the page's own world before its scripts, in the main frame only, and are exempt from
// its security policy.
std::expected<void, std::string> QtBackend::add_bridge_scripts() {
  int order = 0;
  for (const char* name : {":/qtwebchannel/qwebchannel.js", ":/corvani/bridge.js"}) {
    auto source = read_resource(name);
    if (!source) {
      return std::unexpected(source.error());
    }
    QWebEngineScript script;
    script.setName(QString("corvani-%1").arg(order++));
    script.setSourceCode(*source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    page_->scripts().insert(script);
  }
  return {};
}

std::expected<int, std::string> QtBackend::run(Configuration configuration, Hooks hooks) {
  configuration_ = std::move(configuration);
  hooks_ = std::move(hooks);
  if (!read_embedded_file(configuration_.files, "/" + configuration_.window.page)) {
    return std::unexpected(fmt::format("the page {} is not built in", configuration_.window.page));
  }

  pass_desktop_preferences_to_engine(reduced_motion_.get());
  // The engine starts its processes with its first profile.
  os::with_children_giving_large_blocks_back([&] { make_profile(configuration_); });
  page_ = std::make_unique<Page>(
      profile_.get(), [this](const QUrl& address) { open_link(address); }, nullptr);
  if (auto added = add_bridge_scripts(); !added) {
    return std::unexpected(added.error());
  }
  auto* channel = new QWebChannel(page_.get());
  auto* bridge = new Bridge([this](const QString& id, const QString& name,
                                   const QString& arguments) { on_page_call(id, name, arguments); },
                            channel);
  channel->registerObject(kBridgeName, bridge);
  page_->setWebChannel(channel);
  outbox_ = std::make_shared<Outbox>(bridge);

  window_ = std::make_unique<MainWindow>(
      page_.get(), [this](const WindowEvent& event) { on_window_event(event); });
  window_->setWindowTitle(to_qt(configuration_.window.title));
  const auto& [width, height] = configuration_.window.inner_size;
  const auto& [minimum_width, minimum_height] = configuration_.window.minimum_inner_size;
  window_->setMinimumSize(static_cast<int>(minimum_width), static_cast<int>(minimum_height));
  window_->resize(static_cast<int>(width), static_cast<int>(height));
  QWebEngineView& view = window_->view();
  view.setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(&view, &QWidget::customContextMenuRequested, &view,
                   [&view](const QPoint& place) { show_edit_menu(view, place); });
  QObject::connect(page_.get(), &QWebEnginePage::fullScreenRequested, window_.get(),
                   [this](QWebEngineFullScreenRequest request) {
                     request.accept();
                     window_->set_full_screen(request.toggleOn());
                   });

  shell_ = std::make_unique<QtShell>(*window_, outbox_, application_icon());
  page_->load(page_address(configuration_.window.page));
  // Visible at every start, whatever state the last run ended in.
  window_->show_as_remembered(configuration_.window_state_file
                                  ? read_window_state(*configuration_.window_state_file)
                                  : std::nullopt);
  window_->when_on_screen([this] { set_up(); });
  const int code = QApplication::exec();

  outbox_->close();
  remember_window();
  restart_ = shell_->restart_asked();
  return code;
}

// The next copy starts only once this one has let go of its files: the single-instance lock, and
// the page's storage, which the engine gives up with the application. It holds nothing of this
// copy's but the standard streams, so that the engine's processes of this copy end with it.
void QtBackend::start_again() {
  const Path program = path_from_qt(QCoreApplication::applicationFilePath());
  std::vector<std::string> arguments;
  for (const QString& argument : QCoreApplication::arguments().mid(1)) {
    arguments.push_back(from_qt(argument));
  }
  instance_.release();
  application_.reset();
  if (const auto started = os::start_detached(program, arguments); !started) {
    kLog.error("Could not start Corvani again: {}", started.error().message());
  }
}

void QtBackend::set_up() {
  if (hooks_.setup) {
    hooks_.setup(*shell_);
  }
  set_up_ = true;
  for (Call& call : std::exchange(early_calls_, {})) {
    dispatch(std::move(call));
  }
  for (const auto& [operation, resolve] : std::exchange(early_operations_, {})) {
    carry_out(operation, resolve);
  }
  instance_.on_later_start([this] {
    if (hooks_.on_second_instance) {
      hooks_.on_second_instance();
    }
  });
}

void QtBackend::on_page_call(const QString& id, const QString& name, const QString& arguments) {
  // Whatever else a page might be, it reaches nothing here.
  if (!is_page_address(page_->url())) {
    return;
  }
  auto resolve = [outbox = outbox_, id](Answer answer) {
    auto [kind, text] = as_delivery(answer);
    outbox->send(std::move(kind), id, std::move(text));
  };
  std::string command = from_qt(name);
  std::variant<JsonObject, BytesPayload> parsed = BytesPayload{};
  if (!arguments.isEmpty()) {
    auto json = parse_json(from_qt(arguments));
    if (!json || !json->is_object()) {
      resolve(failure(fmt::format("invalid args for command `{}`: expected an object", command)));
      return;
    }
    parsed = std::move(json->as_object());
  }

  if (is_shell_name(command)) {
    const auto* object = std::get_if<JsonObject>(&parsed);
    const auto operation = read_page_operation(command, object ? *object : JsonObject(),
                                               configuration_.allowed_addresses);
    if (!operation) {
      resolve(failure(operation.error()));
    } else if (!set_up_ && std::holds_alternative<IsTrayShown>(*operation)) {
      early_operations_.emplace_back(*operation, std::move(resolve));
    } else {
      carry_out(*operation, resolve);
    }
    return;
  }
  Call call{std::move(command), std::move(parsed), std::move(resolve)};
  if (set_up_) {
    dispatch(std::move(call));
  } else {
    early_calls_.push_back(std::move(call));
  }
}

void QtBackend::dispatch(Call call) {
  const std::string name = call.name;
  auto resolve = call.resolve;
  if (!hooks_.on_call || !hooks_.on_call(std::move(call))) {
    resolve(failure(fmt::format("Command {} not found", name)));
  }
}

void QtBackend::carry_out(const PageOperation& operation,
                          const std::function<void(Answer)>& resolve) {
  const JsonAnswer done{"null"};
  if (const auto* open = std::get_if<OpenAddress>(&operation)) {
    const auto opened = shell_->open_in_browser(open->address);
    resolve(opened ? Answer(done) : Answer(failure(opened.error())));
  } else if (std::holds_alternative<SetTheme>(operation)) {
    // The page draws its own colours. Qt of this age can change neither the frame's scheme nor
    // the engine's while the program runs.
    resolve(done);
  } else if (std::holds_alternative<IsFullScreen>(operation)) {
    resolve(JsonAnswer{window_->is_full_screen() ? "true" : "false"});
  } else if (std::holds_alternative<IsTrayShown>(operation)) {
    resolve(JsonAnswer{shell_->tray_shown() ? "true" : "false"});
  } else if (std::holds_alternative<StartDragging>(operation)) {
    QWindow* handle = window_->windowHandle();
    const bool moving = handle && handle->startSystemMove();
    resolve(moving ? Answer(done) : Answer(failure("The window cannot be moved that way here.")));
  }
}

// A link that asked for a window of its own goes to the system's browser, if it is one of the
// addresses that the page may open. The engine has made the address canonical ("https://a.example"
// has become "https://a.example/"), so it is compared in that form, and the listed text is opened.
void QtBackend::open_link(const QUrl& address) {
  const auto canonical = [](QUrl url) {
    if (url.path().isEmpty()) {
      url.setPath("/");
    }
    return url;
  };
  const auto listed = std::ranges::find_if(configuration_.allowed_addresses, [&](const auto& text) {
    return canonical(QUrl(to_qt(text), QUrl::StrictMode)) == canonical(address);
  });
  if (listed == configuration_.allowed_addresses.end()) {
    kLog.info("Corvani does not open {}.", from_qt(address.toString(QUrl::FullyEncoded)));
    return;
  }
  if (const auto opened = shell_->open_in_browser(*listed); !opened) {
    kLog.warn("Could not open {}: {}", *listed, opened.error());
  }
}

void QtBackend::on_window_event(const WindowEvent& event) {
  if (std::holds_alternative<CloseRequested>(event)) {
    remember_window();
  }
  if (!set_up_) {
    return;
  }
  if (hooks_.on_window_event) {
    hooks_.on_window_event(event);
  } else if (std::holds_alternative<CloseRequested>(event)) {
    shell_->exit(0);
  }
}

void QtBackend::remember_window() {
  if (!configuration_.window_state_file || !window_) {
    return;
  }
  if (const auto written = write_window_state(*configuration_.window_state_file, window_->state());
      !written) {
    kLog.warn("Could not remember the window: {}", written.error().message());
  }
}

}  // namespace

std::unique_ptr<Backend> make_backend(int& argc, char** argv) {
  return std::make_unique<QtBackend>(argc, argv);
}

}  // namespace corvani::shell::qt
