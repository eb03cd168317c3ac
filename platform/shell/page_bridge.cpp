#include "platform/shell/page_bridge.h"

namespace platform::shell::bridge {

namespace {

// Calls and answers cross between the two worlds as JSON text in CustomEvent details: strings are the one kind of
// detail both worlds read alike.
constexpr std::string_view page_source = R"js((() => {
  if (window.top !== window || "marrowfinShell" in window) return;
  let next = 0;
  const pending = new Map();
  let nextChannel = 0;
  const channels = new Map();
  document.addEventListener("marrowfin-shell:message", (event) => {
    let posted;
    try { posted = JSON.parse(event.detail); } catch (error) { return; }
    const channel = channels.get(posted && posted.channel);
    if (!channel || typeof channel.onmessage !== "function") return;
    let message;
    try { message = JSON.parse(posted.message); } catch (error) { return; }
    channel.onmessage(message);
  });
  document.addEventListener("marrowfin-shell:reply", (event) => {
    let reply;
    try { reply = JSON.parse(event.detail); } catch (error) { return; }
    const entry = pending.get(reply && reply.id);
    if (!entry) return;
    pending.delete(reply.id);
    if (reply.ok) entry.resolve(reply.value); else entry.reject(new Error(String(reply.error)));
  });
  const call = (message) => new Promise((resolve, reject) => {
    message.id = ++next;
    pending.set(message.id, { resolve, reject });
    document.dispatchEvent(new CustomEvent("marrowfin-shell:call", { detail: JSON.stringify(message) }));
  });
  const command = (name) => () => call({ command: name }).then(() => undefined);
  const shell = Object.freeze({
    minimize: command("minimize"),
    toggleMaximize: command("toggle-maximize"),
    close: command("close"),
    startDrag: command("start-drag"),
    announce: (text) => call({ command: "announce", text: String(text) }).then(() => undefined),
    isMaximized: () => call({ command: "is-maximized" }).then((value) => value === true),
    invoke: (name, args) => call({
      command: "invoke",
      name: String(name),
      args: JSON.stringify(args === undefined ? null : args),
    }).then((text) => JSON.parse(text)),
    channel: () => {
      const channel = { id: "channel-" + (++nextChannel), onmessage: null };
      channels.set(channel.id, channel);
      return channel;
    },
    emit: (name, payload) => call({
      command: "emit",
      event: String(name),
      payload: JSON.stringify(payload === undefined ? null : payload),
    }).then(() => undefined),
  });
  Object.defineProperty(window, "marrowfinShell", { value: shell, enumerable: false });
  const dragsWindow = (target) => {
    for (let node = target; node && node.nodeType === 1; node = node.parentElement) {
      const value = node.getAttribute("data-shell-drag");
      if (value === null) continue;
      if (value === "false") return false;
      return value === "deep" || node === target;
    }
    return false;
  };
  document.addEventListener("mousedown", (event) => {
    if (event.button !== 0 || !dragsWindow(event.target)) return;
    event.preventDefault();
    (event.detail === 2 ? shell.toggleMaximize() : shell.startDrag()).catch(() => {});
  });
})();)js";

constexpr std::string_view forwarding_source = R"js((() => {
  if (window.top !== window) return;
  const handler = window.webkit.messageHandlers.marrowfinShell;
  document.addEventListener("marrowfin-shell:call", (event) => {
    if (typeof event.detail !== "string") return;
    let id;
    try { id = JSON.parse(event.detail).id; } catch (error) { return; }
    const answer = (reply) => document.dispatchEvent(
      new CustomEvent("marrowfin-shell:reply", { detail: JSON.stringify(reply) }));
    handler.postMessage(event.detail).then(
      (value) => answer({ id, ok: true, value }),
      (error) => answer({ id, ok: false, error: String((error && error.message) || error) }));
  });
})();)js";

} // namespace

std::string_view page_script()
{
    return page_source;
}

std::string_view forwarding_script()
{
    return forwarding_source;
}

} // namespace platform::shell::bridge
