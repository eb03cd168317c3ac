#include "tolvo-editor/gui/toolkit_memory.h"
#include "tolvo-editor/gui/window.h"

#include "tolvo-editor/gui/frame_fingerprint.h"
#include "tolvo-editor/gui/gui_renderer.h"
#include "tolvo-editor/gui/native_window.h"
#include "tolvo-editor/gui/pointer_shape.h"
#include "tolvo-editor/gui/pressed_letters.h"
#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/gui/theme.h"

#include "cs2-render/gfx/encoder.h"
#include "cs2-render/gfx/surface.h"
#include "cs2-render/gpu/setup_env.h"
#include "platform/known_folders.h"

#define GLFW_INCLUDE_VULKAN
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <utility>

namespace editor::gui {

namespace {

using namespace std::chrono_literals;

// Frames drawn after any input however the application answered it: the toolkit shows some answers (a popup opened,
// a window that fits its new contents) a frame or two after the event.
constexpr int frames_after_input = 2;
// The longest the loop waits when the application asked for nothing: what asks for no frame (a timer's deadline
// past its own request, a worker without a wake-up) is still seen this soon.
constexpr auto longest_wait = 1000ms;
// The shortest time from a frame that was not drawn to the next: about a display's frame.
constexpr auto skipped_frame_interval = 16ms;
// The shortest time between two frames of a window nobody sees: their work goes on (workers' answers, the autosave,
// the preview's clock, which takes at most a quarter of a second from one frame), at a small part of a display's
// rate and with nothing drawn.
constexpr auto unseen_frame_interval = 100ms;

// The window system's pointers, one for each shape the frames leave (the toolkit's backend is told to leave the
// pointer alone, as its own set has no crosshair). Made when first shown, gone with the window.
class Pointers {
public:
    explicit Pointers(GLFWwindow* window) : window_(window) {}
    ~Pointers()
    {
        for (GLFWcursor* made : made_)
            if (made)
                glfwDestroyCursor(made);
    }
    Pointers(const Pointers&) = delete;
    Pointers& operator=(const Pointers&) = delete;

    void show(PointerShape shape)
    {
        // A grabbed pointer is hidden and held in the window; its shape is set again once the grab ends.
        if (glfwGetInputMode(window_, GLFW_CURSOR) == GLFW_CURSOR_DISABLED) {
            shown_.reset();
            return;
        }
        if (shown_ == shape)
            return;
        shown_ = shape;
        if (shape == PointerShape::hidden) {
            glfwSetInputMode(window_, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
            return;
        }
        glfwSetCursor(window_, made(shape));
        glfwSetInputMode(window_, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
    }

private:
    // The window system's standard shape for each; the arrow stands in where it has none.
    static int standard(PointerShape shape)
    {
        switch (shape) {
        case PointerShape::text:
            return GLFW_IBEAM_CURSOR;
        case PointerShape::hand:
            return GLFW_HAND_CURSOR;
        case PointerShape::resize_ns:
            return GLFW_VRESIZE_CURSOR;
        case PointerShape::resize_ew:
            return GLFW_HRESIZE_CURSOR;
        case PointerShape::crosshair:
            return GLFW_CROSSHAIR_CURSOR;
#ifdef GLFW_RESIZE_ALL_CURSOR
        case PointerShape::move:
            return GLFW_RESIZE_ALL_CURSOR;
        case PointerShape::resize_nesw:
            return GLFW_RESIZE_NESW_CURSOR;
        case PointerShape::resize_nwse:
            return GLFW_RESIZE_NWSE_CURSOR;
        case PointerShape::not_allowed:
            return GLFW_NOT_ALLOWED_CURSOR;
#endif
        default:
            return GLFW_ARROW_CURSOR;
        }
    }
    GLFWcursor* made(PointerShape shape)
    {
        GLFWcursor*& cursor = made_[static_cast<std::size_t>(shape)];
        if (!cursor)
            cursor = glfwCreateStandardCursor(standard(shape));
        return cursor;
    }

    GLFWwindow* window_;
    std::array<GLFWcursor*, static_cast<std::size_t>(PointerShape::crosshair) + 1> made_{};
    std::optional<PointerShape> shown_;
};

// The application's requests of one frame.
class LoopHost final : public FrameHost {
public:
    LoopHost(GuiRenderer& gui, GLFWwindow* window) : gui_(gui), window_(window) {}
    GuiRenderer* gui_renderer() override { return &gui_; }
    std::vector<keys::KeyEvent> take_key_events() override { return std::exchange(keys_, {}); }
    void add_key(keys::KeyEvent event) { keys_.push_back(event); }
    // What the queue has no room for goes on to the toolkit at once (`pass_on`).
    std::optional<WindowEvent> queue_input(const WindowEvent& event) { return waiting_.push(event); }
    InputQueue& waiting_input() { return waiting_; }
    // Through the callbacks installed on the window, as the window system's event loop calls them.
    void window_input(std::span<const WindowEvent> events) override
    {
        for (const WindowEvent& event : events) {
            switch (event.kind) {
            case WindowEvent::Kind::key:
                if (GLFWkeyfun handler = glfwSetKeyCallback(window_, nullptr)) {
                    glfwSetKeyCallback(window_, handler);
                    handler(window_, event.code, event.scancode, static_cast<int>(event.action), event.mods);
                }
                break;
            case WindowEvent::Kind::character:
                if (GLFWcharfun handler = glfwSetCharCallback(window_, nullptr)) {
                    glfwSetCharCallback(window_, handler);
                    handler(window_, static_cast<unsigned int>(event.code));
                }
                break;
            case WindowEvent::Kind::button:
                if (GLFWmousebuttonfun handler = glfwSetMouseButtonCallback(window_, nullptr)) {
                    glfwSetMouseButtonCallback(window_, handler);
                    handler(window_, event.code, static_cast<int>(event.action), event.mods);
                }
                break;
            }
        }
    }
    // The watcher of the window's key presses, which reads each press's letter as it came; none without one.
    void watch_presses(PressWatcher* watcher) { watcher_ = watcher; }
    PressWatcher* press_watcher() const { return watcher_; }
    // The letters the window system looks up for the press it is handing on are replaced by what the press typed
    // when it came (set from the press to the next key event).
    bool replacing_letters = false;
    void add_drop(std::filesystem::path path) { dropped_.push_back(std::move(path)); }
    // The window system asked the window to close (its close button); each request is counted, since the window's
    // own flag holds two requests that came in one wait as one.
    void add_close_request() { ++close_requests_; }
    int take_close_requests() { return std::exchange(close_requests_, 0); }
    std::vector<std::filesystem::path> take_drops() { return std::exchange(dropped_, {}); }
    void request_repaint(std::chrono::milliseconds delay) override { delay_ = std::min(delay_, delay); }
    void request_close() override { close_ = true; }
    bool close_requested() const override { return close_; }
    void request_screenshot(std::filesystem::path file, bool close_after) override
    {
        shot_ = file;
        shot_closes_ = close_after;
    }
    // A disabled cursor is the window system's grab: hidden, held in the window, reporting unbounded motion. The
    // toolkit's backend leaves the pointer shape alone while it is disabled.
    void grab_pointer(bool grabbed) override
    {
        glfwSetInputMode(window_, GLFW_CURSOR, grabbed ? GLFW_CURSOR_DISABLED : GLFW_CURSOR_NORMAL);
    }
    void show_crosshair() override { crosshair_ = true; }
    // The window system delivered input (or asked for the window to be drawn again: `expose`).
    void input(bool expose = false)
    {
        follow_ = frames_after_input;
        expose_ = expose_ || expose;
    }
    // Whether a frame must come at once for input seen lately; each call uses one of them up.
    bool take_follow()
    {
        if (follow_ == 0)
            return false;
        --follow_;
        return true;
    }
    bool take_expose() { return std::exchange(expose_, false); }

    void start_frame()
    {
        delay_ = std::chrono::milliseconds::max();
        shot_.reset();
        shot_closes_ = false;
        crosshair_ = false;
    }
    bool crosshair() const { return crosshair_; }
    bool seen() const override { return seen_; }
    void set_seen(bool seen) { seen_ = seen; }
    std::uint64_t frames_drawn() const override { return drawn_; }
    void drawn() { ++drawn_; }
    std::chrono::milliseconds delay() const { return delay_; }
    bool close() const { return close_; }
    void set_close() { close_ = true; }
    const std::optional<std::filesystem::path>& shot() const { return shot_; }
    bool shot_closes() const { return shot_closes_; }

private:
    GuiRenderer& gui_;
    GLFWwindow* window_;
    std::chrono::milliseconds delay_ = std::chrono::milliseconds::max();
    bool close_ = false;
    std::optional<std::filesystem::path> shot_;
    bool shot_closes_ = false;
    bool crosshair_ = false;
    std::vector<keys::KeyEvent> keys_;
    InputQueue waiting_;
    PressWatcher* watcher_ = nullptr;
    std::vector<std::filesystem::path> dropped_;
    int close_requests_ = 0;
    int follow_ = frames_after_input;
    bool expose_ = true;
    bool seen_ = true;
    std::uint64_t drawn_ = 0;
};

// Whether anyone can see the window: mapped and viewable, not minimised (the window state a window manager sets, or
// anyone else without one), and with a size. Asked of the window system each time, since a window hidden by another
// program sends no event that every window system passes on.
bool window_seen(GLFWwindow* window)
{
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    return width > 0 && height > 0 && glfwGetWindowAttrib(window, GLFW_VISIBLE) == GLFW_TRUE &&
           glfwGetWindowAttrib(window, GLFW_ICONIFIED) == GLFW_FALSE;
}

LoopHost* host_of(GLFWwindow* window) { return static_cast<LoopHost*>(glfwGetWindowUserPointer(window)); }

// The pointer, wheel, focus and size. Installed before the toolkit's backend, which calls them before its own
// handling.
void on_cursor(GLFWwindow* window, double, double)
{
    if (auto* host = host_of(window))
        host->input();
}
void on_scroll(GLFWwindow* window, double, double)
{
    if (auto* host = host_of(window))
        host->input();
}
void on_focus(GLFWwindow* window, int)
{
    if (auto* host = host_of(window))
        host->input(true);
}
void on_enter(GLFWwindow* window, int)
{
    if (auto* host = host_of(window))
        host->input();
}
void on_refresh(GLFWwindow* window)
{
    if (auto* host = host_of(window))
        host->input(true);
}
void on_close_request(GLFWwindow* window)
{
    if (auto* host = host_of(window))
        host->add_close_request();
}

// Keys, characters and mouse buttons wait in the window's queue, in the order they came, and reach the toolkit and
// the editor's own key events a frame at a time (`apply_input`). Installed after the toolkit's backend, in place of
// its own handlers, which `apply_input` calls.
static_assert(GLFW_MOD_SHIFT == mod_shift && GLFW_MOD_CONTROL == mod_control && GLFW_MOD_ALT == mod_alt &&
              GLFW_MOD_SUPER == mod_super);
static_assert(GLFW_RELEASE == static_cast<int>(WindowEvent::Action::release) &&
              GLFW_PRESS == static_cast<int>(WindowEvent::Action::press) &&
              GLFW_REPEAT == static_cast<int>(WindowEvent::Action::repeat));

WindowEvent::Action action_of(int action)
{
    return action == GLFW_RELEASE ? WindowEvent::Action::release
           : action == GLFW_REPEAT ? WindowEvent::Action::repeat
                                   : WindowEvent::Action::press;
}

// One event handed to the toolkit as its backend's handlers take it, a key's press or repeat also as the editor's
// own key event. The buttons are the queue's (`apply_input`).
void pass_on(LoopHost& host, GLFWwindow* window, const WindowEvent& event)
{
    switch (event.kind) {
    case WindowEvent::Kind::key:
        ImGui_ImplGlfw_KeyCallback(window, event.code, event.scancode, static_cast<int>(event.action), event.mods);
        if (event.code >= 0 && event.action != WindowEvent::Action::release)
            host.add_key({static_cast<keys::Key>(event.code), event.action == WindowEvent::Action::repeat,
                          (event.mods & mod_control) != 0, (event.mods & mod_shift) != 0, (event.mods & mod_alt) != 0});
        break;
    case WindowEvent::Kind::character:
        // Not the backend's handler: it would hand the toolkit a letter beyond U+FFFF as U+FFFD.
        type_letter(ImGui::GetIO(), static_cast<unsigned int>(event.code));
        break;
    case WindowEvent::Kind::button:
        break;
    }
}

void queue(GLFWwindow* window, const WindowEvent& event)
{
    if (auto* host = host_of(window)) {
        host->input();
        if (std::optional<WindowEvent> oldest = host->queue_input(event))
            pass_on(*host, window, *oldest);
    }
}

// Whether `letter` is typed into a box: the window system hands on no control characters and no letters typed with
// Ctrl or Alt held.
bool typed_letter(char32_t letter, int mods)
{
    return (mods & (mod_control | mod_alt)) == 0 && letter >= 0x20 && !(letter >= 0x7F && letter < 0xA0);
}

void on_key(GLFWwindow* window, int key, int scancode, int action, int mods)
{
    queue(window, {WindowEvent::Kind::key, key, scancode, action_of(action), mods});
    auto* host = host_of(window);
    if (!host)
        return;
    host->replacing_letters = false;
    if (action == GLFW_RELEASE || !host->press_watcher())
        return;
    // A press whose key the keymap gives another letter by now (a typing tool's spare key, set again for the
    // next letter or taken back) types what it typed when it came, in place of what the window system reads now.
    if (const std::optional<std::optional<char32_t>> then = host->press_watcher()->log().take(scancode)) {
        host->replacing_letters = true;
        if (*then && typed_letter(**then, mods))
            queue(window, {WindowEvent::Kind::character, static_cast<int>(**then), 0, WindowEvent::Action::press, 0});
    }
}
void on_char(GLFWwindow* window, unsigned int character)
{
    if (auto* host = host_of(window); host && host->replacing_letters)
        return;
    queue(window, {WindowEvent::Kind::character, static_cast<int>(character), 0, WindowEvent::Action::press, 0});
}
void on_button(GLFWwindow* window, int button, int action, int mods)
{
    queue(window, {WindowEvent::Kind::button, button, 0, action_of(action), mods});
}

// The coming frame's share of the waiting input, handed to the toolkit (`pass_on`). The buttons are the queue's:
// the backend reads them from the window system at its frame start, which would let a click go while its press is
// still to come.
void apply_input(LoopHost& host, GLFWwindow* window)
{
    for (const WindowEvent& event : host.waiting_input().take_frame())
        pass_on(host, window, event);
    ImGuiIO& io = ImGui::GetIO();
    for (int button = 0; button < IM_ARRAYSIZE(io.MouseDown); ++button)
        io.MouseDown[button] = host.waiting_input().button_down(button);
}

// Files dropped on the window, in the order the window system gives them; the frame loop hands them on.
void on_drop(GLFWwindow* window, int count, const char** paths)
{
    auto* host = static_cast<LoopHost*>(glfwGetWindowUserPointer(window));
    if (host)
        host->input();
    if (!host || count <= 0 || paths == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        if (paths[i] != nullptr)
            host->add_drop(std::filesystem::path(paths[i]));
}

struct GlfwSession {
    GlfwSession() { ok = glfwInit() == GLFW_TRUE; }
    ~GlfwSession()
    {
        if (ok)
            glfwTerminate();
    }
    bool ok = false;
};

std::string last_glfw_error()
{
    const char* text = nullptr;
    glfwGetError(&text);
    return text ? text : "unknown error";
}

// The finished frame's pixels, rows top to bottom.
std::optional<Picture> read_frame(gfx::Device& device, const gfx::TexturePtr& frame)
{
    const gfx::Extent3d size = frame->size();
    const std::uint32_t pitch = (size.width * 4 + 255) / 256 * 256;
    auto buffer = device.create_buffer(
        {"screenshot", std::uint64_t{pitch} * size.height, gfx::buffer_usage::map_read | gfx::buffer_usage::copy_dst});
    auto encoder = device.create_command_encoder("screenshot");
    encoder.copy_texture_to_buffer(frame, 0, buffer, 0, pitch, size.height, {size.width, size.height, 1});
    if (!device.wait(device.submit(encoder.finish())))
        return std::nullopt;
    auto mapped = buffer->mapped();
    if (mapped.size() < std::size_t{pitch} * size.height)
        return std::nullopt;
    Picture picture;
    picture.width = size.width;
    picture.height = size.height;
    picture.rgba.resize(std::size_t{size.width} * size.height * 4);
    for (std::uint32_t y = 0; y < size.height; ++y)
        std::memcpy(picture.rgba.data() + std::size_t{y} * size.width * 4, mapped.data() + std::size_t{y} * pitch,
                    size.width * 4);
    return picture;
}

void take_screenshot(gfx::Device& device, const gfx::TexturePtr& frame, const std::filesystem::path& file,
                     bool announce)
{
    auto picture = read_frame(device, frame);
    if (!picture)
        return;
    // The window is shown opaque; the clear colour's alpha means nothing on screen, and a picture with it would
    // show whatever a viewer puts behind it.
    for (std::size_t i = 3; i < picture->rgba.size(); i += 4)
        picture->rgba[i] = 255;
    if (!write_png(file, picture->rgba, picture->width, picture->height))
        return;
    if (announce) {
        std::printf("screenshot saved to %s\n", file.string().c_str());
        std::fflush(stdout);
    }
}

} // namespace

std::pair<int, int> centred_in(const ScreenArea& area, int width, int height)
{
    return {area.x + std::max(0, (area.width - width) / 2), area.y + std::max(0, (area.height - height) / 2)};
}

base::Result<void, WindowError> run_window(
    const WindowOptions& options, const std::function<std::unique_ptr<FrameClient>(const gfx::DevicePtr&)>& create)
{
    GlfwSession glfw;
    if (!glfw.ok)
        return base::unexpected(WindowError{"the window system could not be opened: " + last_glfw_error()});
    if (!glfwVulkanSupported())
        return base::unexpected(WindowError{"the window system offers no Vulkan"});
    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    glfwWindowHintString(GLFW_X11_CLASS_NAME, options.app_name.c_str());
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, options.app_name.c_str());
    // Shown once the GPU is open: on a computer the editor can't draw on, the player meets only the window that says
    // why, not an empty one of the same name that comes and goes before it.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (!window)
        return base::unexpected(WindowError{"the window could not be made: " + last_glfw_error()});
    std::unique_ptr<GLFWwindow, void (*)(GLFWwindow*)> window_owner(window, glfwDestroyWindow);
    glfwSetWindowSizeLimits(window, options.min_width, options.min_height, GLFW_DONT_CARE, GLFW_DONT_CARE);
    // Centred on the monitor's work area before it is shown, as the launcher opens: left to itself the window system
    // may put it in a corner, or across two monitors. A window system that places windows itself ignores this.
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
        ScreenArea area;
        glfwGetMonitorWorkarea(monitor, &area.x, &area.y, &area.width, &area.height);
        int width = options.width, height = options.height;
        glfwGetWindowSize(window, &width, &height);
        if (area.width > 0 && area.height > 0) {
            const auto [x, y] = centred_in(area, width, height);
            glfwSetWindowPos(window, x, y);
        }
        // A window system that refuses to be told where (Wayland) says so as an error: it is no failure here, and
        // must not stand as the reason of a later one.
        glfwGetError(nullptr);
    }
    if (!options.icon.rgba.empty()) {
        GLFWimage icon{static_cast<int>(options.icon.width), static_cast<int>(options.icon.height),
                       const_cast<unsigned char*>(options.icon.rgba.data())};
        glfwSetWindowIcon(window, 1, &icon);
    }

    // The renderer's own request (its label, BC textures when the adapter has them, the limits it relies on, a
    // software adapter only where the build allows one), presenting to the window. An adapter below those limits
    // is refused here, with the limit named in the error.
    gfx::DeviceRequest request = render::gpu::device_request();
    std::uint32_t extension_count = 0;
    const char** extensions = glfwGetRequiredInstanceExtensions(&extension_count);
    for (std::uint32_t i = 0; i < extension_count; ++i)
        request.instance_extensions.emplace_back(extensions[i]);
    request.make_surface = [window](VkInstance instance) {
        VkSurfaceKHR surface = VK_NULL_HANDLE;
        if (glfwCreateWindowSurface(instance, window, nullptr, &surface) != VK_SUCCESS)
            return VkSurfaceKHR(VK_NULL_HANDLE);
        return surface;
    };
    auto device = gfx::open_device(request);
    if (!device)
        return base::unexpected(WindowError{"the GPU could not be opened: " + gfx::to_string(device.error())});
    glfwShowWindow(window);

    IMGUI_CHECKVERSION();
    check_toolkit_allocations();
    ImGui::CreateContext();
    struct ContextEnd {
        ~ContextEnd() { ImGui::DestroyContext(); }
    } context_end;
    ImGuiIO& io = ImGui::GetIO();
    // The toolkit keeps its windows' places in its own file under the application's name.
    static std::string ini_path;
    if (auto folder = platform::local_app_data()) {
        std::error_code ec;
        std::filesystem::create_directories(*folder / options.app_name, ec);
        ini_path = (*folder / options.app_name / "imgui.ini").string();
        io.IniFilename = ini_path.c_str();
    } else {
        io.IniFilename = nullptr;
    }
    io.IniSavingRate = 30;
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    load_fonts();
    apply_theme(ImGui::GetStyle());
    glfwSetDropCallback(window, on_drop);
    glfwSetCursorPosCallback(window, on_cursor);
    glfwSetScrollCallback(window, on_scroll);
    glfwSetWindowFocusCallback(window, on_focus);
    glfwSetCursorEnterCallback(window, on_enter);
    glfwSetWindowRefreshCallback(window, on_refresh);
    glfwSetWindowCloseCallback(window, on_close_request);
    ImGui_ImplGlfw_InitForVulkan(window, true);
    // The pointer's shape is the loop's: the toolkit's shapes and the crosshair it lacks (Pointers).
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    // After the backend, so that its own handlers (which `apply_input` calls) chain to nothing of ours.
    glfwSetKeyCallback(window, on_key);
    glfwSetCharCallback(window, on_char);
    glfwSetMouseButtonCallback(window, on_button);
    carry_far_letters_on_clipboard(io);
    struct BackendEnd {
        ~BackendEnd() { ImGui_ImplGlfw_Shutdown(); }
    } backend_end;

    GuiRenderer renderer(*device);
    std::unique_ptr<gfx::Surface> surface = (*device)->create_surface();
    gfx::TexturePtr frame;

    // The GUI's draw data of this frame drawn into the frame texture (made anew when the window's size changed);
    // none while the window has no size.
    auto render_frame = [&]() -> std::optional<gfx::Extent3d> {
        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(window, &width, &height);
        if (width <= 0 || height <= 0)
            return std::nullopt;
        const gfx::Extent3d size{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 1};
        if (!frame || frame->size().width != size.width || frame->size().height != size.height)
            frame = (*device)->create_texture({"gui frame", size, 1, 1, gfx::TextureDimension::D2,
                                               gfx::TextureFormat::Rgba8Unorm,
                                               gfx::texture_usage::render_attachment | gfx::texture_usage::copy_src});
        renderer.render(*ImGui::GetDrawData(), frame, {8 / 255.0f, 8 / 255.0f, 8 / 255.0f, 180 / 255.0f});
        return size;
    };

    std::unique_ptr<FrameClient> application = create(*device);
    // Workers wake the loop from their threads when they have news (safe from any thread); the system's choosers
    // stay above this window.
    application->attach([] { glfwPostEmptyEvent(); }, portal_window_handle(window));
    LoopHost host(renderer, window);
    const std::unique_ptr<PressWatcher> press_watcher = PressWatcher::start(window);
    host.watch_presses(press_watcher.get());
    Pointers pointers(window);
    glfwSetWindowUserPointer(window, &host);
    std::chrono::milliseconds wait = 0ms;
    std::optional<std::uint64_t> shown_fingerprint;
    ImVec2 last_size(static_cast<float>(options.width), static_cast<float>(options.height));
    std::optional<WindowError> failure;
    while (!host.close()) {
        if (wait > 0ms)
            glfwWaitEventsTimeout(std::min<double>(static_cast<double>(wait.count()) / 1000.0, 1.0));
        else
            glfwPollEvents();
        // Each request is the editor's to answer: the first may ask before closing, and a second closes, also one
        // that came in the same wait (a second click while a frame was slow), which the window's flag would hold as
        // one with the first.
        bool closing = false;
        for (int requests = host.take_close_requests(); requests > 0 && !closing; --requests)
            closing = application->close_requested();
        if (closing)
            break;
        if (std::vector<std::filesystem::path> dropped = host.take_drops(); !dropped.empty())
            application->files_dropped(dropped);

        host.start_frame();
        host.set_seen(window_seen(window));
        ImGui_ImplGlfw_NewFrame();
        apply_input(host, window);
        // A minimised window has no size: its frames still run (workers' answers, the autosave) on the size it had
        // last, and nothing is drawn, so no widget is ever laid out in nothing.
        if (io.DisplaySize.x <= 0 || io.DisplaySize.y <= 0)
            io.DisplaySize = last_size;
        else
            last_size = io.DisplaySize;
        application->before_frame();
        ImGui::NewFrame();
        start_frame_notes();
        application->frame(host);
        pointers.show(pointer_shape(ImGui::GetMouseCursor(), host.crosshair()));
        // A frame that asked to close is not drawn: the window goes at once, as it does for its close button,
        // instead of waiting for a picture nobody will see.
        if (host.close()) {
            ImGui::EndFrame();
            break;
        }
        ImGui::Render();
        wait = std::min<std::chrono::milliseconds>(host.delay(), longest_wait);
        // Input held for the coming frames comes in them at once, not at the next event or timer.
        if (host.take_follow() || !host.waiting_input().empty())
            wait = 0ms;

        // A window nobody sees draws nothing, however fast its frames are asked for; once seen again its next frame
        // is drawn whole. A screenshot is still drawn (not shown): whoever asked for it sees it.
        if (!host.seen() && !host.shot()) {
            wait = std::max(wait, unseen_frame_interval);
            shown_fingerprint.reset();
            continue;
        }
        // A frame whose picture is the last one's (nothing moved, nothing new drawn in the 3D view) is not drawn
        // again: an idle window costs its frames' layout only.
        const std::uint64_t fingerprint = frame_fingerprint(*ImGui::GetDrawData(), renderer.image_changes(), kept_stretches());
        const bool expose = host.take_expose();
        if (!expose && !host.shot() && shown_fingerprint == fingerprint) {
            // A frame not drawn is not paced by the display: without a floor the loop would spin at full speed
            // while something asks for frames, and what counts frames (a scripted step's wait) would pass at once.
            wait = std::max(wait, skipped_frame_interval);
            continue;
        }
        const std::optional<gfx::Extent3d> size = render_frame();
        if (!size)
            continue;
        host.drawn();
        shown_fingerprint = fingerprint;
        if (host.shot()) {
            take_screenshot(**device, frame, *host.shot(), host.shot_closes());
            if (host.shot_closes())
                host.set_close();
        }
        if (!host.seen()) {
            shown_fingerprint.reset();
            continue;
        }
        if (surface) {
            if (auto shown = surface->present(frame, *size); !shown) {
                failure = WindowError{"the frame could not be shown: " + shown.error().to_string()};
                break;
            }
        }
    }
    // The last save of the open arena: the window stays drawn, showing its progress, until the save has an answer;
    // a further close request changes nothing.
    if (!failure) {
        if (std::unique_ptr<ClosingWork> save = application->begin_closing()) {
            while (!save->done()) {
                glfwWaitEventsTimeout(0.1);
                ImGui_ImplGlfw_NewFrame();
                apply_input(host, window);
                if (io.DisplaySize.x <= 0 || io.DisplaySize.y <= 0)
                    io.DisplaySize = last_size;
                ImGui::NewFrame();
                save->draw();
                ImGui::Render();
                if (!window_seen(window))
                    continue;
                const std::optional<gfx::Extent3d> size = render_frame();
                if (size && surface && !surface->present(frame, *size))
                    break;
            }
            // A save cut short by a lost window still ends with its answer before the editor goes.
            while (!save->done())
                std::this_thread::sleep_for(50ms);
        }
    }
    application->closed();
    surface.reset();
    if (auto waited = (*device)->wait_idle(); !waited && !failure)
        failure = WindowError{"the GPU was lost: " + waited.error().to_string()};
    if (failure)
        return base::unexpected(*failure);
    return {};
}

} // namespace editor::gui
