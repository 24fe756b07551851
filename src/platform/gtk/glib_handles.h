#pragma once

#include <glib-object.h>

#include <memory>
#include <string>
#include <utility>

// Owners for the C handles of GLib and GObject, so that no reference, signal handler or main
// loop source outlives the object that set it up.

// One counted reference to a GObject.
template <typename T>
class GObjectRef {
public:
    GObjectRef() = default;
    // Takes over a reference the caller already owns.
    static GObjectRef adopt(T* object) { return GObjectRef(object); }
    // Adds a reference of its own.
    static GObjectRef retain(T* object)
    {
        if (object) g_object_ref(object);
        return GObjectRef(object);
    }
    // Takes a newly made widget's floating reference as its own.
    static GObjectRef sink(T* object)
    {
        if (object) g_object_ref_sink(object);
        return GObjectRef(object);
    }

    GObjectRef(const GObjectRef& other) : object_(other.object_)
    {
        if (object_) g_object_ref(object_);
    }
    GObjectRef(GObjectRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    GObjectRef& operator=(GObjectRef other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }
    ~GObjectRef() { reset(); }

    void reset()
    {
        if (T* object = std::exchange(object_, nullptr)) g_object_unref(object);
    }
    T* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    explicit GObjectRef(T* object) : object_(object) {}
    T* object_ = nullptr;
};

// A signal handler that stays connected exactly as long as this object lives. It keeps the
// instance alive, so disconnecting never meets a finalized object.
class SignalConnection {
public:
    SignalConnection() = default;
    SignalConnection(gpointer instance, const char* signal, GCallback callback, gpointer data,
                     GConnectFlags flags = GConnectFlags(0))
        : instance_(GObjectRef<GObject>::retain(G_OBJECT(instance))),
          id_(g_signal_connect_data(instance, signal, callback, data, nullptr, flags))
    {
    }
    SignalConnection(const SignalConnection&) = delete;
    SignalConnection& operator=(const SignalConnection&) = delete;
    SignalConnection(SignalConnection&& other) noexcept
        : instance_(std::move(other.instance_)), id_(std::exchange(other.id_, 0))
    {
    }
    SignalConnection& operator=(SignalConnection&& other) noexcept
    {
        if (this != &other) {
            disconnect();
            instance_ = std::move(other.instance_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ~SignalConnection() { disconnect(); }

    void disconnect()
    {
        if (id_ != 0 && instance_ && g_signal_handler_is_connected(instance_.get(), id_)) {
            g_signal_handler_disconnect(instance_.get(), id_);
        }
        id_ = 0;
        instance_.reset();
    }

private:
    GObjectRef<GObject> instance_;
    gulong id_ = 0;
};

// A source attached to the main context, removed when this object goes.
class MainLoopSource {
public:
    MainLoopSource() = default;
    explicit MainLoopSource(GSource* source) : source_(source) {}  // takes the caller's reference
    MainLoopSource(const MainLoopSource&) = delete;
    MainLoopSource& operator=(const MainLoopSource&) = delete;
    MainLoopSource(MainLoopSource&& other) noexcept : source_(std::exchange(other.source_, nullptr)) {}
    MainLoopSource& operator=(MainLoopSource&& other) noexcept
    {
        if (this != &other) {
            reset();
            source_ = std::exchange(other.source_, nullptr);
        }
        return *this;
    }
    ~MainLoopSource() { reset(); }

    void reset()
    {
        if (GSource* source = std::exchange(source_, nullptr)) {
            g_source_destroy(source);
            g_source_unref(source);
        }
    }
    bool active() const { return source_ != nullptr && !g_source_is_destroyed(source_); }

private:
    GSource* source_ = nullptr;
};

struct GFreeDeleter {
    void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

struct GStrvDeleter {
    void operator()(gchar** texts) const { g_strfreev(texts); }
};
using GStrvPtr = std::unique_ptr<gchar*, GStrvDeleter>;

struct GErrorDeleter {
    void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

struct GVariantDeleter {
    void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
using GVariantPtr = std::unique_ptr<GVariant, GVariantDeleter>;

// A text owned by GLib, copied; empty for none.
inline std::string takeGText(gchar* text)
{
    GCharPtr owned(text);
    return owned ? std::string(owned.get()) : std::string();
}

// Starts a source running `callback(data)` on the main context; the source is not yet owned.
inline GSource* attachTimeout(guint intervalMs, int priority, GSourceFunc callback, gpointer data)
{
    GSource* source = g_timeout_source_new(intervalMs);
    g_source_set_priority(source, priority);
    g_source_set_callback(source, callback, data, nullptr);
    g_source_attach(source, nullptr);
    return source;
}
