// The one list of changing methods, as the program keeps it.
inline const QStringList kChangingMethods = {
    QStringLiteral("DelFile"),
    QStringLiteral("EditPsw"),
};

std::optional<QString> SendChange(ChangeCall& change, const ChangeCall::Send& call, const ChangeCall::LookUp& look);
