#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SpacehoundCore/UniqueFd.hpp"

namespace spacehound::test {

// A small HTTP/1.0 server on 127.0.0.1 for tests, answering one connection at a time on its own thread.
// The handler gets the request path and writes the whole reply (status line, headers, body) to the
// connection, or keeps it open until the client gives up. Every request's head is recorded.
class LocalHTTPServer {
public:
    using Handler = std::function<void(const std::string& path, int connection)>;

    explicit LocalHTTPServer(Handler handler)
        : m_handler(std::move(handler))
    {
        m_listener = UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (!m_listener || ::bind(m_listener.get(), reinterpret_cast<sockaddr*>(&address), length) != 0
            || ::listen(m_listener.get(), 8) != 0
            || ::getsockname(m_listener.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("the test server could not listen");
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }

    ~LocalHTTPServer()
    {
        ::shutdown(m_listener.get(), SHUT_RDWR); // wakes the blocked accept
        m_thread.join();
    }

    [[nodiscard]] std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    [[nodiscard]] std::vector<std::string> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

    // Writes everything; false once the client has gone.
    static bool send(int connection, std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    static void reply(int connection, int status, std::string_view body, std::string_view headers = {})
    {
        send(connection,
            "HTTP/1.0 " + std::to_string(status) + " Status\r\nContent-Length: " + std::to_string(body.size())
                + "\r\n" + std::string(headers) + "\r\n");
        send(connection, body);
    }

    // Blocks until the client closes the connection (it gave up waiting).
    static void waitForClientToLeave(int connection)
    {
        char buffer[256];
        while (::recv(connection, buffer, sizeof buffer, 0) > 0) { }
    }

private:
    void serve()
    {
        for (;;) {
            UniqueFd connection(::accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (!connection)
                return;
            const std::string head = readHead(connection.get());
            {
                std::lock_guard lock(m_mutex);
                m_requests.push_back(head);
            }
            const std::size_t pathStart = head.find(' ') + 1;
            m_handler(head.substr(pathStart, head.find(' ', pathStart) - pathStart), connection.get());
        }
    }

    static std::string readHead(int connection)
    {
        std::string head;
        char buffer[1024];
        while (head.find("\r\n\r\n") == std::string::npos) {
            const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
            if (count <= 0)
                break;
            head.append(buffer, static_cast<std::size_t>(count));
        }
        return head;
    }

    Handler m_handler;
    UniqueFd m_listener;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

} // namespace spacehound::test
