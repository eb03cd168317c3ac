#include "core/config/core_config.h"

std::string_view config::name_word(Channel channel)
{
    switch (channel) {
    case Channel::Dev:
        return "dev";
    case Channel::Staging:
        return "staging";
    case Channel::Stable:
        return "stable";
    }
    return "staging";
}

std::string_view config::file_word(Channel channel)
{
    switch (channel) {
    case Channel::Dev:
        return "dev";
    case Channel::Staging:
        return "nightly";
    case Channel::Stable:
        return "stable";
    }
    return "nightly";
}
