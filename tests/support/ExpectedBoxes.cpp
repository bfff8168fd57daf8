#include "ExpectedBoxes.h"

#include "platform/UiScript.h"

#include <gtest/gtest.h>

void ExpectOnlyBoxesSaying(std::vector<std::string> texts)
{
    UiScript::End();
    UiScript::Begin([texts = std::move(texts)](const CString& message) {
        // The request that found no answer is the last one recorded.
        const std::vector<UiRequest>& asked = UiScript::Requests();
        if (!asked.empty() && asked.back().kind == UiRequest::messageBox) {
            const std::string text(asked.back().text);
            for (const std::string& t : texts)
                if (text.find(t) != std::string::npos)
                    return;
        }
        ADD_FAILURE() << message.GetString();
    });
}

std::vector<std::string> RecordedBoxTexts()
{
    std::vector<std::string> texts;
    for (const UiRequest& r : UiScript::Requests())
        if (r.kind == UiRequest::messageBox)
            texts.push_back(r.text.GetString());
    return texts;
}
