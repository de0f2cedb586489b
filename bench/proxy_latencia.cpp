// A loopback TCP proxy that makes a database server look far away, for the benchmarks.
//   proxy_latencia DESTINATION_PORT ROUND_TRIP_MS STATE_FILE
// Listens on a free loopback port and prints it on the first line of its output; every connection
// is passed to 127.0.0.1:DESTINATION_PORT, each chunk held ROUND_TRIP_MS / 2 in either direction.
// It counts round trips: the times a client speaks again after the server answered (the first
// request of a connection included). On SIGUSR1 it writes "<round trips> <connections>" to
// STATE_FILE (written whole, then renamed); SIGTERM ends it.
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{

using Reloj = std::chrono::steady_clock;

volatile std::sig_atomic_t g_informar = 0;
volatile std::sig_atomic_t g_terminar = 0;

struct Trozo {
    Reloj::time_point cuando;
    std::string datos;
};

// One direction of a connection: what was read from one end and waits to be written to the other.
struct Sentido {
    int desde = -1;
    int hacia = -1;
    std::deque<Trozo> cola;
    size_t escrito = 0; // of the first chunk
    bool fin = false;   // the reading end closed
    bool cerrado = false;
};

struct Par {
    Sentido subida;              // client -> server
    Sentido bajada;              // server -> client
    bool cliente_ultimo = false; // whether the last chunk seen came from the client
};

void no_bloqueante(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    const int uno = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof uno);
}

int conecto(int puerto)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(puerto));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    no_bloqueante(fd);
    return fd;
}

void informo(const char* archivo, long vueltas, long conexiones)
{
    const std::string tmp = std::string(archivo) + ".tmp";
    if (FILE* f = std::fopen(tmp.c_str(), "w")) {
        std::fprintf(f, "%ld %ld\n", vueltas, conexiones);
        std::fclose(f);
        std::rename(tmp.c_str(), archivo);
    }
}

// Writes what is due; true while the direction still has work.
void escribo(Sentido& s, Reloj::time_point ahora)
{
    while (!s.cola.empty() && s.cola.front().cuando <= ahora) {
        Trozo& t = s.cola.front();
        const ssize_t w = send(s.hacia, t.datos.data() + s.escrito, t.datos.size() - s.escrito, MSG_NOSIGNAL);
        if (w < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            s.cola.clear();
            s.fin = true;
            break;
        }
        s.escrito += size_t(w);
        if (s.escrito < t.datos.size()) return;
        s.cola.pop_front();
        s.escrito = 0;
    }
    if (s.fin && s.cola.empty() && !s.cerrado) {
        shutdown(s.hacia, SHUT_WR);
        s.cerrado = true;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: proxy_latencia DESTINATION_PORT ROUND_TRIP_MS STATE_FILE\n");
        return 2;
    }
    const int destino = std::atoi(argv[1]);
    const auto demora = std::chrono::microseconds(long(std::atof(argv[2]) * 1000 / 2));
    const char* estado = argv[3];
    std::signal(SIGUSR1, [](int) { g_informar = 1; });
    std::signal(SIGTERM, [](int) { g_terminar = 1; });
    std::signal(SIGPIPE, SIG_IGN);

    const int oyente = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof a;
    if (oyente < 0 || bind(oyente, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(oyente, 64) != 0 || getsockname(oyente, reinterpret_cast<sockaddr*>(&a), &largo) != 0) {
        std::perror("proxy_latencia");
        return 1;
    }
    std::printf("%d\n", ntohs(a.sin_port));
    std::fflush(stdout);

    std::vector<std::unique_ptr<Par>> pares;
    long vueltas = 0, conexiones = 0;
    std::vector<char> buf(1 << 16);
    while (!g_terminar) {
        if (g_informar) {
            g_informar = 0;
            informo(estado, vueltas, conexiones);
        }
        // Poll: the listener, every open reading end, and writing ends with a chunk due.
        std::vector<pollfd> fds{{oyente, POLLIN, 0}};
        std::vector<Sentido*> de;
        de.push_back(nullptr);
        auto ahora = Reloj::now();
        auto proximo = ahora + std::chrono::milliseconds(200);
        for (auto& p : pares)
            for (Sentido* s : {&p->subida, &p->bajada}) {
                if (!s->fin) {
                    fds.push_back({s->desde, POLLIN, 0});
                    de.push_back(s);
                }
                if (!s->cola.empty()) {
                    if (s->cola.front().cuando <= ahora) {
                        fds.push_back({s->hacia, POLLOUT, 0});
                        de.push_back(s);
                    } else if (s->cola.front().cuando < proximo) {
                        proximo = s->cola.front().cuando;
                    }
                }
            }
        const auto espera = std::chrono::duration_cast<std::chrono::microseconds>(proximo - ahora).count();
        const int ms = int(std::max<long long>(0, (espera + 999) / 1000));
        if (poll(fds.data(), fds.size(), ms) < 0 && errno != EINTR) break;
        ahora = Reloj::now();
        if (fds[0].revents & POLLIN) {
            const int c = accept(oyente, nullptr, nullptr);
            if (c >= 0) {
                const int s = conecto(destino);
                if (s < 0) {
                    close(c);
                } else {
                    no_bloqueante(c);
                    auto p = std::make_unique<Par>();
                    p->subida.desde = p->bajada.hacia = c;
                    p->subida.hacia = p->bajada.desde = s;
                    pares.push_back(std::move(p));
                    ++conexiones;
                }
            }
        }
        for (size_t i = 1; i < fds.size(); ++i) {
            Sentido* s = de[i];
            if (fds[i].events == POLLIN && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t r = recv(s->desde, buf.data(), buf.size(), 0);
                if (r > 0) {
                    s->cola.push_back({ahora + demora, std::string(buf.data(), size_t(r))});
                    // Find the pair to know the direction's turn.
                    for (auto& p : pares) {
                        if (s == &p->subida) {
                            if (!p->cliente_ultimo) ++vueltas;
                            p->cliente_ultimo = true;
                        } else if (s == &p->bajada) {
                            p->cliente_ultimo = false;
                        }
                    }
                } else if (r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                    s->fin = true;
                }
            }
        }
        for (auto& p : pares) {
            escribo(p->subida, ahora);
            escribo(p->bajada, ahora);
        }
        // A pair ends once both directions are closed and flushed.
        for (size_t i = 0; i < pares.size();) {
            Par& p = *pares[i];
            if (p.subida.cerrado && p.bajada.cerrado) {
                close(p.subida.desde);
                close(p.subida.hacia);
                pares.erase(pares.begin() + long(i));
            } else {
                ++i;
            }
        }
    }
    informo(estado, vueltas, conexiones);
    return 0;
}
