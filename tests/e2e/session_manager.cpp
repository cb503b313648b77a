// A minimal X session manager (XSMP over ICE) for the session-end test: it accepts clients on
// local sockets only. On SIGUSR1 it tells every client that the session ends (SaveYourself with
// shutdown, then Die once the client is done, as a desktop's log-out does); on SIGUSR2 it asks for
// a checkpoint (SaveYourself without shutdown). It prints one line per event for the test:
//   SESSION_MANAGER=<ids>   first, the value a client needs
//   registered              a client joined
//   save-yourself           the session end was sent
//   checkpoint              the checkpoint was sent
//   save-yourself-done 0|1  a client answered
//   closed                  a client went away
// SIGTERM ends it.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// The handler writes to end 1 and the main loop polls end 0, so protocol work never runs inside a
// signal handler.
int signalPipe[2];
bool shutdown = false; // the last SaveYourself ends the session
// Filled by newClient, while connections is filled on accept. Both lists must lose a client's
// entries before its pointers are freed or reused, whether it closes properly or its socket
// breaks.
std::vector<SmsConn> clients;
std::vector<IceConn> connections;

void say(const char *line)
{
    std::printf("%s\n", line);
    // Into a pipe stdout is fully buffered, so without the flush the reader would wait for a line
    // already printed.
    std::fflush(stdout);
}

void onSignal(int sig)
{
    // SIGTERM and SIGINT both become 'q'. Only write() is called here, as stdio and the ICE
    // library may not be used in a signal handler.
    const char b = sig == SIGUSR1 ? 's' : sig == SIGUSR2 ? 'c' : 'q';
    [[maybe_unused]] ssize_t n = write(signalPipe[1], &b, 1);
}

Bool acceptAnyHost(char *)
{
    return True; // local sockets only, and the test's own user
}

Status registerClient(SmsConn conn, SmPointer, char *previousId)
{
    // SMlib hands over previousId, and a generated ID is allocated too, so one free covers both. A
    // returning client keeps the ID it names. Generation can fail with null, which then reports
    // status 0.
    char *id = previousId ? previousId : SmsGenerateClientID(conn);
    const Status ok = id ? SmsRegisterClientReply(conn, id) : 0;
    std::free(id);
    if (ok)
        say("registered");
    return ok;
}

void interactRequest(SmsConn conn, SmPointer, int)
{
    // Granted at once, with no queue: several clients may interact at the same time.
    SmsInteract(conn);
}

void interactDone(SmsConn, SmPointer, Bool) {}
// Requests from clients to start a save are ignored; only the signals start one.
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

void saveYourselfPhase2Request(SmsConn conn, SmPointer)
{
    // Phase 2 is granted immediately, without waiting for the other clients to finish phase 1.
    SmsSaveYourselfPhase2(conn);
}

void saveYourselfDone(SmsConn conn, SmPointer, Bool success)
{
    say(success ? "save-yourself-done 1" : "save-yourself-done 0");
    // Uses the flag of the latest signal: after a checkpoint the client stays connected.
    if (shutdown)
        SmsDie(conn);
}

// Only drops the pointer from the list; the caller still has to release it with SmsCleanUp.
void forget(SmsConn conn)
{
    clients.erase(std::remove(clients.begin(), clients.end(), conn), clients.end());
}

void closeConnection(SmsConn conn, SmPointer, int count, char **reasons)
{
    SmFreeReasons(count, reasons);
    // Fetched first because SmsCleanUp frees conn, and the ICE connection must still be closed
    // afterwards.
    IceConn ice = SmsGetIceConnection(conn);
    forget(conn);
    SmsCleanUp(conn);
    // With negotiation off, IceCloseConnection closes right away instead of first asking the other
    // side whether it agrees.
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    connections.erase(std::remove(connections.begin(), connections.end(), ice), connections.end());
    say("closed");
}

void setProperties(SmsConn, SmPointer, int count, SmProp **props)
{
    // The callback owns the properties and the array holding them, so both are freed although
    // nothing is kept.
    for (int i = 0; i < count; ++i)
        SmFreeProperty(props[i]);
    std::free(props);
}

void deleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void getProperties(SmsConn conn, SmPointer)
{
    // Always an empty list, matching setProperties, which stores nothing.
    SmsReturnProperties(conn, 0, nullptr);
}

// SMlib calls this for each new client. Every bit in the mask needs its callback filled in below,
// so add or remove the two together.
Status newClient(SmsConn conn, SmPointer, unsigned long *mask, SmsCallbacks *cb, char **)
{
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
        | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
        | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
        | SmsGetPropertiesProcMask;
    cb->register_client.callback = registerClient;
    cb->interact_request.callback = interactRequest;
    cb->interact_done.callback = interactDone;
    cb->save_yourself_request.callback = saveYourselfRequest;
    cb->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    cb->save_yourself_done.callback = saveYourselfDone;
    cb->close_connection.callback = closeConnection;
    cb->set_properties.callback = setProperties;
    cb->delete_properties.callback = deleteProperties;
    cb->get_properties.callback = getProperties;
    clients.push_back(conn);
    return 1;
}
} // namespace

int main()
{
    char error[256];
    if (pipe(signalPipe) != 0)
        return 1;
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGUSR1, SIGUSR2, SIGTERM, SIGINT})
        sigaction(sig, &sa, nullptr);

    if (!SmsInitialize("memovane-test-sm", "1.0", newClient, nullptr, acceptAnyHost, sizeof error, error)) {
        std::fprintf(stderr, "session_manager: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj *listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "session_manager: %s\n", error);
        return 1;
    }
    // Only the local socket is offered; other transports are never handed out.
    std::vector<IceListenObj> local;
    std::string ids;
    for (int i = 0; i < count; ++i) {
        // Lets clients in on the host check alone, without an authentication cookie.
        IceSetHostBasedAuthProc(listeners[i], acceptAnyHost);
        char *id = IceGetListenConnectionString(listeners[i]);
        // Listeners of other transports stay open but are left out of the poll set, so nothing is
        // accepted on them.
        if (id && std::strncmp(id, "local/", 6) == 0) {
            local.push_back(listeners[i]);
            // Several addresses are joined by commas, the form SESSION_MANAGER takes.
            ids += ids.empty() ? id : std::string(",") + id;
        }
        std::free(id);
    }
    if (local.empty()) {
        std::fprintf(stderr, "session_manager: no local transport\n");
        return 1;
    }
    std::printf("SESSION_MANAGER=%s\n", ids.c_str());
    std::fflush(stdout);

    for (;;) {
        // Rebuilt each round, in a fixed order: the pipe, the local listeners, the connections.
        // With two listeners the first connection is at index 3.
        std::vector<pollfd> fds{{signalPipe[0], POLLIN, 0}};
        for (IceListenObj l : local)
            fds.push_back({IceGetListenConnectionNumber(l), POLLIN, 0});
        for (IceConn c : connections)
            fds.push_back({IceConnectionNumber(c), POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) {
            // The interrupting signal has left its byte in the pipe, so the next poll returns at
            // once and handles it.
            if (errno == EINTR)
                continue;
            return 1;
        }
        if (fds[0].revents & POLLIN) {
            char b = 0;
            // One byte per round; further signals stay in the pipe and wake the next poll.
            if (read(signalPipe[0], &b, 1) == 1 && b == 'q')
                break;
            if (b == 's' || b == 'c') {
                // Set before anything is sent, since saveYourselfDone decides by it whether to
                // send Die.
                shutdown = b == 's';
                for (SmsConn c : clients)
                    SmsSaveYourself(c, SmSaveBoth, shutdown, SmInteractStyleAny, False);
                say(shutdown ? "save-yourself" : "checkpoint");
            }
        }
        for (size_t i = 0; i < local.size(); ++i) {
            if (!(fds[1 + i].revents & POLLIN))
                continue;
            IceAcceptStatus status;
            IceConn conn = IceAcceptConnection(local[i], &status);
            if (!conn)
                continue;
            IceConnectStatus state;
            // Handles this connection alone until its handshake is settled; signals and other
            // clients wait meanwhile. After an I/O error the state is still pending, so the
            // connection is closed below.
            while ((state = IceConnectionStatus(conn)) == IceConnectPending)
                if (IceProcessMessages(conn, nullptr, nullptr) == IceProcessMessagesIOError)
                    break;
            if (state == IceConnectAccepted)
                connections.push_back(conn);
            else
                IceCloseConnection(conn);
        }
        const std::vector<IceConn> now = connections;
        for (size_t i = 0; i < now.size(); ++i) {
            if (!(fds[1 + local.size() + i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            // Only a broken socket is handled here. When closeConnection ran inside this call, the
            // result is a different status and the cleanup is already done.
            if (IceProcessMessages(now[i], nullptr, nullptr) == IceProcessMessagesIOError) {
                // Walks a copy because forget() erases from clients during the loop.
                for (SmsConn c : std::vector<SmsConn>(clients))
                    if (SmsGetIceConnection(c) == now[i]) {
                        forget(c);
                        SmsCleanUp(c);
                    }
                IceSetShutdownNegotiation(now[i], False);
                IceCloseConnection(now[i]);
                connections.erase(std::remove(connections.begin(), connections.end(), now[i]), connections.end());
                say("closed");
            }
        }
    }
    // Takes the full array and count, so the listeners that were not offered are closed too.
    IceFreeListenObjs(count, listeners);
    return 0;
}
