#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "core/io/api_records.h"
#include "managers/data_manager.h"
#include "ui/http.h"
#include "ui/routine.h"

namespace qm {

class GUIManager;
namespace ui {
class Interface;
}

// The game's side of the cloud-save server: every request is built by HttpRequest, sent
// through the interface's Http (polled once a frame) and awaited by a routine, and every
// finished one passes UseHttpMiddleware, which handles the error statuses in one place.
// It is the account service of the game manager (the refresh at start and the cloud load).
class BackendClient final : public AccountService {
public:
    BackendClient(ui::Interface& ui, GUIManager& gui);
    ~BackendClient() override;
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    // The game manager, once made; a refresh asked for before waits for it.
    void Attach(DataManager& data);

    // An unsent request to siteURL + URI with "?v=" (or "&v=") and the client version, the
    // form as its body for POST and PUT only, "Accept" and the bearer token's
    // "Authorization" header.
    std::shared_ptr<ui::HttpRequest> HttpRequest(std::string_view URI, std::string_view method,
                                                 const ui::HttpForm* form = nullptr) const;
    void Send(std::shared_ptr<ui::HttpRequest> request);
    // true when the request got a successful answer; otherwise tells the player (401 logs
    // out, 403 shows the server's message, 426 asks for an update, anything else an alert)
    // and answers false.
    bool UseHttpMiddleware(const ui::HttpRequest& request);
    // The body of an accepted answer as a record; a body that does not read as one is
    // told as a server fault (the same alert as any other failure) and answers nullopt.
    template <class T>
    std::optional<T> Read(const ui::HttpRequest& request);

    // Starts the account refresh routine (owned by this client, so it outlives scenes).
    void RefreshUserInfo(bool loadSave) override;
    ui::Routine RefreshUserInfoRoutine(bool loadSave);

    DataManager* data() const { return data_; }
    // How long a request may take; tests shorten it.
    float timeoutSeconds = 30;

private:
    void ServerFault(const std::string& what);

    ui::Interface& ui_;
    GUIManager& gui_;
    DataManager* data_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qm
