// What a window may ask the application to do with the project as a whole. Each command has told the user
// about its failure, and keeps the title, the recent projects and the open windows up to date.
#pragma once

#include <QString>

namespace nexo {

enum class ProjectOrigin {
    Local,
    Imported,  // from an archive or the bus controller, together with its databases
};

class ProjectCommands {
public:
    // Offers to save, then ends all connections. The data stay until another project replaces them. False
    // when the user wants to keep the project open.
    [[nodiscard]] virtual bool CloseProject() = 0;

    // Closes the project and starts an empty, untitled one.
    virtual bool NewProject() = 0;

    // Replaces the project without asking: close it first. A file that is refused changes nothing.
    virtual bool LoadProject(const QString& path, ProjectOrigin origin) = 0;

    // Asks for a name when the project is untitled. During a session with the bus controller a modified
    // project stays modified, because it still has to be transmitted: call MarkSaved() once it is.
    virtual bool SaveProject() = 0;

protected:
    ~ProjectCommands() = default;
};

}  // namespace nexo
